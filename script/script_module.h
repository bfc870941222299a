// The Lua 5.1 library "Qiro": scripts read the live curve bank and map pixel
// buffers through it.
#ifndef QIRO_SCRIPT_SCRIPT_MODULE_H
#define QIRO_SCRIPT_SCRIPT_MODULE_H

extern "C" {
#include <lua.h>
}

#if defined(_WIN32)
#define QIRO_LUA_EXPORT extern "C" __declspec(dllexport)
#else
#define QIRO_LUA_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Registers the table "Qiro" with get_tonecurve and set_tonecurve; the only
// name the library exports.
QIRO_LUA_EXPORT int luaopen_qiro_tonecurve(lua_State* L);

#endif
