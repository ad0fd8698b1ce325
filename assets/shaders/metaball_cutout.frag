// Metaball threshold and tint: where the blurred layer passes the cut-off it becomes solid _Color,
// laid over what the earlier layers left in _DstTex. A one-pixel ramp keeps the edge smooth.
in vec2 vUv;
uniform sampler2D uTexture;
uniform sampler2D _DstTex;
uniform vec4 _Color;
uniform float uCutoff;
out vec4 fragColor;
void main() {
  float a = texture(uTexture, vUv).a;
  float edge = max(fwidth(a), 0.002);  // about one pixel of ramp: crisp but not jagged
  float k = smoothstep(uCutoff - edge, uCutoff + edge, a);
  vec4 tint = vec4(_Color.rgb * _Color.a, _Color.a) * k;
  fragColor = tint + texture(_DstTex, vUv) * (1.0 - tint.a);
}
