// The main camera pointer.
#include "render/MainCamera.h"

namespace rw {
namespace {
Camera2D s_standIn;
Camera2D* s_camera = nullptr;
}  // namespace

Camera2D& MainCamera::Get() { return s_camera ? *s_camera : s_standIn; }
void MainCamera::Set(Camera2D* camera) { s_camera = camera; }

}  // namespace rw
