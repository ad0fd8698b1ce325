// Built into every executable of the sanitizer build: leaks inside system libraries that keep
// process-lifetime caches (fontconfig, the GL driver, SDL's video back ends) are not ours to fix.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libGLX_mesa.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libdbus-1.so\n"
         "leak:libSDL2\n"
         "leak:libX11.so\n"
         "leak:libglib-2.0.so\n";
}

// Libraries that are unloaded before exit take the names of their allocations with them, and their
// caches then look like leaks of an unknown module. The sanitizer build keeps every library loaded.
extern "C" int dlclose(void*) { return 0; }
