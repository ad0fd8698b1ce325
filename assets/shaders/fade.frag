// Screen fade: the wipe mask against the cut-out range; a soft edge keeps the wipe from aliasing.
in vec2 vUv;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform float _Range;  // 0 covers everything, 1 nothing
out vec4 fragColor;
const float kSoft = 0.04;
void main() {
  // The mask's rows run top to bottom; the screen's v runs bottom to top.
  float mask = texture(_MaskTex, vec2(vUv.x, 1.0 - vUv.y)).r;
  float edge = _Range * (1.0 + kSoft);
  float cover = clamp((mask - edge) / kSoft + 1.0, 0.0, 1.0) * _Color.a;
  fragColor = vec4(_Color.rgb * cover, cover);
}
