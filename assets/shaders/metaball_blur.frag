// Metaball blur: four taps at (+-o, +-o) source pixels, averaged (down-sampling and cone blur).
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTexel;   // one source pixel in uv
uniform float uOffset; // pixels
out vec4 fragColor;
void main() {
  vec2 o = uTexel * uOffset;
  fragColor = 0.25 * (texture(uTexture, vUv + vec2(-o.x, -o.y)) + texture(uTexture, vUv + vec2(-o.x, o.y)) +
                      texture(uTexture, vUv + vec2(o.x, o.y)) + texture(uTexture, vUv + vec2(o.x, -o.y)));
}
