#include "platform/host/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/headless/headless_backend.h"

namespace host {

namespace {
std::unique_ptr<Backend>& Holder() {
  static std::unique_ptr<Backend> backend;
  return backend;
}
}  // namespace

void Backend::EndProgram(int code) {
  CloseInput();
  Audio().Close();
  CloseWindow();
  std::fflush(stdout);
  std::exit(code);
}

void UseBackend(std::unique_ptr<Backend> backend) { Holder() = std::move(backend); }

Backend& Current() {
  auto& b = Holder();
  if (!b) b = std::make_unique<headless::Backend>();
  return *b;
}

}  // namespace host
