// The Lua runtime the library calls. The Windows module imports no Lua at
// load time, so that it loads, and its filter face works, in a process with
// no Lua at all: the first call from Lua binds the functions it uses to the
// lua51.dll already in the process (PUC Lua's or LuaJIT's). Natively the
// library is linked against Lua as usual.
#ifndef QIRO_SCRIPT_LUA_RUNTIME_H
#define QIRO_SCRIPT_LUA_RUNTIME_H

namespace qiro {

// True once every function the library calls is bound; false when the
// process has no lua51.dll that provides them all.
#if defined(_WIN32)
bool bind_lua_runtime();
#else
inline bool bind_lua_runtime() { return true; }
#endif

}  // namespace qiro

#endif
