// Sprite batch: positions in view units mapped to clip space by one scale/offset.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec4 uView;  // xy scale, zw offset
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition * uView.xy + uView.zw, 0.0, 1.0);
}
