// Full-screen pass: the source texture times a tint.
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * uTint;
}
