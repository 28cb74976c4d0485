#include "platform/host/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/headless/headless_backend.h"

namespace host {

namespace {
// Never destroyed: the process can end from inside a library (Xlib ends through exit()
// when the display goes away), and tearing the window down then would wait forever on
// the dead connection. EndProgram closes what is open before it exits.
std::unique_ptr<Backend>& Holder() {
  static auto* backend = new std::unique_ptr<Backend>();
  return *backend;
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
