// Metaball finish: the solid blobs get a shine along their upper rim and a shade along the lower one.
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv);
  vec2 reach = vec2(0.0, uTexel.y * 10.0);
  float above = texture(uTexture, vUv + reach).a;
  float below = texture(uTexture, vUv - reach).a;
  float shine = clamp(c.a - above, 0.0, 1.0);
  float shade = clamp(c.a - below, 0.0, 1.0);
  vec3 rgb = c.rgb * (1.0 - 0.3 * shade) + vec3(0.45) * shine * c.a;
  fragColor = vec4(min(rgb, vec3(c.a)), c.a);
}
