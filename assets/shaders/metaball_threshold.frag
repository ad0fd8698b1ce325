// Metaball finish for one layer: the blurred sprites become solid where they pass the cut-off, keeping
// the colour they were drawn with.
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uCutoff;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv);
  float edge = max(fwidth(c.a), 0.002);  // about one pixel of ramp: crisp but not jagged
  float k = smoothstep(uCutoff - edge, uCutoff + edge, c.a);
  vec3 rgb = c.a > 0.0 ? c.rgb / c.a : vec3(0.0);
  fragColor = vec4(rgb * k, k);
}
