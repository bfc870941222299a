-- The Lua library as scripts see it, run by native Lua 5.1 against the .so
-- and by the Windows lua.exe and luajit.exe under Wine against the .auf.
-- Usage: lua qiro_test.lua MODULE_PATH TESTBUF_DIR
local module_path, support_dir = arg[1], arg[2]
local test_dir = string.match(arg[0], "^(.*)[/\\]") or "."
package.path = test_dir .. "/?.lua;" .. package.path
local ext = string.match(module_path, "%.(%w+)$")
package.cpath = string.gsub(module_path, "qiro_tonecurve%.%w+$", "?." .. ext) .. ";"
  .. support_dir .. "/?.so;" .. support_dir .. "/?.dll;" .. package.cpath

local t = require "harness"
local tb = require "testbuf"
local case, eq, raises = t.case, t.eq, t.raises

-- Before anything writes the bank: it must still be zero-filled.
local bank_was_zero
do
  local q = require "qiro_tonecurve"
  bank_was_zero = tb.read(q.get_tonecurve(), 0, 51 * 256) == string.rep("\0", 51 * 256)
end
local Q = Qiro

local function bytes(t_) local s = {} for i = 1, #t_ do s[i] = string.char(t_[i]) end return table.concat(s) end
local function identity() local c = {} for i = 0, 255 do c[i + 1] = i end return bytes(c) end
local function inverted() local c = {} for i = 0, 255 do c[i + 1] = 255 - i end return bytes(c) end
local ID, INV = identity(), inverted()

local seed = 12345
local function rnd(n) seed = (seed * 1103515245 + 12345) % 2147483648 return seed % n end
local function random_curve() local c = {} for i = 1, 256 do c[i] = rnd(256) end return bytes(c) end

local function set_curve(n, s) tb.write(Q.get_tonecurve(n), 0, s) end
local function curve(n) return tb.read(Q.get_tonecurve(n), 0, 256) end
local function ud_bytes(u) return tb.read(u, 0, 256) end
local function addr(p) return tb.addr(p) end
local base = addr(Q.get_tonecurve())

-- Every case starts from the bank as the module loads it, all zero; a case
-- that needs identity curves sets them.
local ZERO_BANK = string.rep("\0", 51 * 256)
t.before_each(function() tb.write(Q.get_tonecurve(), 0, ZERO_BANK) end)

case("bank is zero-filled until something writes it", function()
  assert(bank_was_zero)
end)

case("registration: package.loaded, global, functions in order", function()
  eq(rawequal(package.loaded.Qiro, Q), true, "package.loaded.Qiro is Qiro")
  eq(type(Q.get_tonecurve), "function") eq(type(Q.set_tonecurve), "function")
  local open = package.loadlib(module_path, "luaopen_qiro_tonecurve")
  assert(open, "loadlib finds luaopen_qiro_tonecurve")
  -- Reopening fills the table package.loaded holds.
  eq(rawequal(open(), Q), true, "reopen returns the same table")
  -- With none in package.loaded, an existing global table receives them.
  package.loaded.Qiro = nil
  local saved = Qiro
  Qiro = { keep = 1 }
  local g = open()
  eq(g.keep, 1, "global table kept") eq(type(g.get_tonecurve), "function")
  eq(rawequal(package.loaded.Qiro, g), true, "entered into package.loaded")
  -- A global that is not a table is a name conflict.
  package.loaded.Qiro = nil
  Qiro = 5
  raises("name conflict for module 'Qiro'", open)
  Qiro = saved package.loaded.Qiro = saved
end)

case("pointer forms: curve 0 for every out-of-range index", function()
  local p0 = Q.get_tonecurve()
  eq(type(p0), "userdata")
  for _, v in ipairs({ 0, 51, -1, 0 / 0, 1 / 0, -1 / 0, 2 ^ 63, -2 ^ 64, 4294967296 }) do
    eq(addr(Q.get_tonecurve(v)), base, "index " .. tostring(v))
  end
  eq(rawequal(Q.get_tonecurve(0), p0), true, "same light userdata")
end)

case("pointer forms: truncation and low 32 bits", function()
  local cases_ = { { 3.99, 3 }, { 50.9, 50 }, { 2 ^ 32 + 5, 5 }, { 4294967299, 3 }, { -0.5, 0 }, { "7", 7 } }
  for _, c in ipairs(cases_) do
    eq(addr(Q.get_tonecurve(c[1])), base + 256 * c[2], "index " .. tostring(c[1]))
  end
  eq(select("#", Q.get_tonecurve(4)), 1, "one result")
end)

case("pointer sees later changes to the bank", function()
  local p = Q.get_tonecurve(9)
  set_curve(9, INV)
  eq(tb.get(p, 0), 255) eq(tb.get(p, 255), 0)
end)

case("number errors with one or two arguments", function()
  raises("bad argument #1 to 'get_tonecurve' (number expected, got string)", function() local r = Q.get_tonecurve("x") return r end)
  raises("bad argument #1 to 'get_tonecurve' (number expected, got table)", function() local r = Q.get_tonecurve({}, 1) return r end)
  raises("bad argument #1 to 'get_tonecurve' (number expected, got nil)", function() local r = Q.get_tonecurve(nil) return r end)
end)

case("rotation form", function()
  local c5 = random_curve()
  set_curve(5, c5)
  for _, shift in ipairs({ 0, 256, 512, -256 }) do
    eq(ud_bytes(Q.get_tonecurve(5, shift)), c5, "shift " .. shift)
  end
  eq(ud_bytes(Q.get_tonecurve(5, nil)), c5, "nil shift")
  eq(ud_bytes(Q.get_tonecurve(5, "x")), c5, "non-number shift")
  -- Numbers no integer can hold must not reach lua_tointeger's cast.
  for _, shift in ipairs({ 0 / 0, 1 / 0, -1 / 0, 2 ^ 63, -2 ^ 64, 1e300, "nan" }) do
    eq(ud_bytes(Q.get_tonecurve(5, shift)), c5, "shift " .. tostring(shift))
  end
  local r1 = Q.get_tonecurve(5, 1)
  eq(tb.get(r1, 255), string.byte(c5, 1), "byte 255 = entry 0")
  eq(tb.get(r1, 0), string.byte(c5, 2), "byte 0 = entry 1")
  eq(ud_bytes(Q.get_tonecurve(5, -1)), ud_bytes(Q.get_tonecurve(5, 255)), "-1 == 255")
  local r100 = ud_bytes(Q.get_tonecurve(5, 100))
  eq(r100, string.sub(c5, 101) .. string.sub(c5, 1, 100), "shift 100")
  local u = Q.get_tonecurve(5, 0)
  eq(tb.size(u), 256, "full userdata of 256 bytes")
  eq(getmetatable(u), nil, "no metatable")
  eq(rawequal(u, Q.get_tonecurve(5, 0)), false, "a new object each call")
  -- A copy, not a view.
  set_curve(5, ID)
  eq(ud_bytes(u), c5, "copy keeps old contents")
end)

case("blend form", function()
  local a, b = random_curve(), random_curve()
  set_curve(1, a) set_curve(2, b)
  local cases_ = { { 0, a }, { 255, b }, { 256, a }, { -1, b }, { 2 ^ 32 + 5, a }, { nil, a }, { 0 / 0, a }, { 255.7, b } }
  for _, c in ipairs(cases_) do
    eq(ud_bytes(Q.get_tonecurve(1, 2, c[1])), c[2], "weight " .. tostring(c[1]))
  end
  eq(ud_bytes(Q.get_tonecurve(1, 2, 255, "ignored", {})), b, "extra arguments ignored")
  set_curve(3, ID) set_curve(4, INV)
  local m = Q.get_tonecurve(3, 4, 128)
  eq(tb.get(m, 0), 128, "byte 0")
  for i = 1, 255 do eq(tb.get(m, i), 127, "byte " .. i) end
  -- 300 reads as 44.
  local w = Q.get_tonecurve(1, 2, 300)
  for i = 0, 255 do
    local want = math.floor((string.byte(a, i + 1) * 211 + string.byte(b, i + 1) * 44) / 255)
    eq(tb.get(w, i), want, "weight 300 byte " .. i)
  end
end)

case("blend form reads non-numbers as 0", function()
  local c0, c1 = random_curve(), random_curve()
  set_curve(0, c0) set_curve(1, c1)
  local g = Q.get_tonecurve("x", 1, 2)
  for i = 0, 255 do
    local want = math.floor((string.byte(c0, i + 1) * 253 + string.byte(c1, i + 1) * 2) / 255)
    eq(tb.get(g, i), want, "byte " .. i)
  end
  eq(ud_bytes(Q.get_tonecurve(1, 2, "x")), c1, "weight 0")
end)

-- The defining order of set_tonecurve, in Lua: last pixel first, each
-- word read whole, then written.
local function model_map(buf, count, c4, c5, c6, c7)
  for i = count - 1, 0, -1 do
    local o = 4 * i
    local b0, b1, b2, b3 = tb.get(buf, o), tb.get(buf, o + 1), tb.get(buf, o + 2), tb.get(buf, o + 3)
    local n0, n1, n2, n3 = tb.get(c6, b0), tb.get(c5, b1), tb.get(c4, b2), tb.get(c7, b3)
    tb.set(buf, o, n0) tb.set(buf, o + 1, n1) tb.set(buf, o + 2, n2) tb.set(buf, o + 3, n3)
  end
end

local function random_buffer(n)
  local u = tb.new(n)
  for i = 0, n - 1 do tb.set(u, i, rnd(256)) end
  return u
end

local function pixels(u, n) return tb.read(u, 0, n) end

case("set_tonecurve without curves uses curve 0: zeros on a never-reset bank", function()
  local u = random_buffer(8)
  local r = Q.set_tonecurve(u, 2, 1)
  eq(rawequal(r, u), true, "returns the buffer")
  eq(pixels(u, 8), string.rep("\0", 8))
end)

case("set_tonecurve maps each byte through its own curve", function()
  set_curve(0, ID)
  local c4, c5, c6, c7 = random_curve(), random_curve(), random_curve(), random_curve()
  set_curve(11, c4) set_curve(12, c5) set_curve(13, c6) set_curve(14, c7)
  local u = random_buffer(4 * 37)
  local want = tb.new(4 * 37)
  tb.write(want, 0, pixels(u, 4 * 37))
  model_map(want, 37, Q.get_tonecurve(11), Q.get_tonecurve(12), Q.get_tonecurve(13), Q.get_tonecurve(14))
  eq(select("#", Q.set_tonecurve(u, 37, 1, Q.get_tonecurve(11), Q.get_tonecurve(12), Q.get_tonecurve(13), Q.get_tonecurve(14))), 1)
  eq(pixels(u, 4 * 37), pixels(want, 4 * 37))
  -- Full userdata curves work like bank pointers.
  local v = random_buffer(16)
  local inv = tb.new(256) tb.write(inv, 0, INV)
  local before = pixels(v, 16)
  Q.set_tonecurve(v, 1, 4, inv)
  for i = 0, 15 do
    local want_b = string.byte(before, i + 1)
    if i % 4 == 2 then want_b = 255 - want_b end
    eq(tb.get(v, i), want_b, "byte " .. i)
  end
end)

case("set_tonecurve: missing, nil, non-userdata and null curves mean curve 0", function()
  set_curve(0, INV)
  local u = tb.new(4, 7)
  Q.set_tonecurve(u, 1, 1, nil, "x", tb.null())
  eq(pixels(u, 4), string.rep(string.char(248), 4))
end)

case("set_tonecurve: pixel counts", function()
  set_curve(0, ID)
  set_curve(4, INV)
  local inv = Q.get_tonecurve(4)
  local function mapped(w, h)
    local u = tb.new(40, 0)
    Q.set_tonecurve(u, w, h, inv)
    local n = 0
    for i = 0, 9 do if tb.get(u, 4 * i + 2) == 255 then n = n + 1 end end
    return n
  end
  local cases_ = { { 0, 100, 0 }, { -2, -3, 6 }, { 2, 3, 6 }, { 2.9, 1, 2 }, { 1, 2 ^ 32 + 2, 2 },
                   { 65536, 65536, 0 }, { -1, 3, 0 }, { "3", 1, 3 }, { nil, 5, 0 }, { 0 / 0, 1, 0 } }
  for _, c in ipairs(cases_) do
    eq(mapped(c[1], c[2]), c[3], "w=" .. tostring(c[1]) .. " h=" .. tostring(c[2]))
  end
  local u = tb.new(4)
  eq(rawequal(Q.set_tonecurve(u, 0, 100), u), true, "returns buffer when nothing mapped")
end)

case("set_tonecurve: pixel counts on buffers that take the fast kernels", function()
  set_curve(4, INV)
  local inv = Q.get_tonecurve(4)
  local total = 3000
  local function mapped_prefix(w, h)
    local u = tb.new(4 * total, 0)
    Q.set_tonecurve(u, w, h, inv)
    local n = 0
    while n < total and tb.get(u, 4 * n + 2) == 255 do n = n + 1 end
    -- Exactly the first n pixels mapped, nothing else touched.
    if tb.read(u, 0, 4 * total) ~= string.rep("\0\0\255\0", n) .. string.rep("\0", 4 * (total - n)) then
      return "not a mapped prefix"
    end
    return n
  end
  local cases_ = { { -41, -50, 2050 }, { 41, 50, 2050 }, { 41.9, 50, 2050 }, { 2 ^ 32 + 41, 50, 2050 },
                   { 41, -50, 0 }, { 1025, 1, 1025 }, { 2999, 1, 2999 }, { 65536, 65536, 0 },
                   { 2 ^ 31, 2, 0 }, { 2 ^ 31 + 1500, 2 ^ 31 + 2, total } }
  for _, c in ipairs(cases_) do
    eq(mapped_prefix(c[1], c[2]), c[3], "w=" .. tostring(c[1]) .. " h=" .. tostring(c[2]))
  end
end)

case("set_tonecurve: light userdata buffer and offset", function()
  set_curve(4, INV)
  local u = tb.new(12, 0)
  local l = tb.light(u, 4)
  local r = Q.set_tonecurve(l, 1, 1, Q.get_tonecurve(4))
  eq(rawequal(r, l), true)
  eq(pixels(u, 12), "\0\0\0\0\0\0\255\0\0\0\0\0")
end)

case("set_tonecurve: userdata errors", function()
  raises("bad argument #1 to 'set_tonecurve' (userdata expected, got string)", function() local r = Q.set_tonecurve("x", 1, 1) return r end)
  raises("bad argument #1 to 'set_tonecurve' (userdata expected, got no value)", function() local r = Q.set_tonecurve() return r end)
  raises("bad argument #1 to 'set_tonecurve' (userdata expected, got userdata)", function() local r = Q.set_tonecurve(tb.null(), 1, 1) return r end)
end)

case("set_tonecurve: too-small full userdata is refused before any write", function()
  set_curve(4, INV)
  local u = tb.new(7, 9)
  raises("bad argument #1 to 'set_tonecurve'", function() local r = Q.set_tonecurve(u, 2, 1, Q.get_tonecurve(4)) return r end)
  eq(pixels(u, 7), string.rep("\9", 7), "buffer untouched")
  local v = tb.new(8, 9)
  local small = tb.new(255, 0)
  raises("bad argument #6 to 'set_tonecurve'", function() local r = Q.set_tonecurve(v, 2, 1, Q.get_tonecurve(4), nil, small) return r end)
  eq(pixels(v, 8), string.rep("\9", 8), "buffer untouched")
  -- A curve seen before is not measured again, unless the earlier one was light.
  local whole = tb.new(256, 0)
  raises("bad argument #6 to 'set_tonecurve'", function() local r = Q.set_tonecurve(v, 2, 1, whole, whole, small) return r end)
  raises("bad argument #5 to 'set_tonecurve'", function() local r = Q.set_tonecurve(v, 2, 1, tb.light(small), small) return r end)
  raises("bad argument #7 to 'set_tonecurve'", function() local r = Q.set_tonecurve(v, 2, 1, whole, whole, tb.light(small), small) return r end)
  eq(pixels(v, 8), string.rep("\9", 8), "buffer untouched")
  -- No pixel to map: nothing is read, nothing refused.
  eq(rawequal(Q.set_tonecurve(u, 0, 5, small), u), true)
end)

case("set_tonecurve: a curve inside the pixel buffer follows the last-to-first order", function()
  set_curve(0, ID)
  for _, off in ipairs({ 0, 1, 5, 64, 130 }) do
    local u = random_buffer(1024)
    local m = tb.new(1024) tb.write(m, 0, pixels(u, 1024))
    local cu, cm = tb.light(u, off), tb.light(m, off)
    Q.set_tonecurve(u, 16, 16, cu, nil, cu, cu)
    model_map(m, 256, cm, Q.get_tonecurve(0), cm, cm)
    eq(pixels(u, 1024), pixels(m, 1024), "offset " .. off)
  end
end)

case("set_tonecurve: a curve inside a large pixel buffer follows the last-to-first order", function()
  set_curve(0, ID)
  for _, off in ipairs({ 0, 3, 4096, 16384 - 256, 16384 - 100 }) do
    local u = random_buffer(16384 + 256)
    local m = tb.new(16384 + 256) tb.write(m, 0, pixels(u, 16384 + 256))
    local cu, cm = tb.light(u, off), tb.light(m, off)
    Q.set_tonecurve(u, 64, 64, cu, cu, nil, cu)
    model_map(m, 4096, cm, cm, Q.get_tonecurve(0), cm)
    eq(pixels(u, 16384 + 256), pixels(m, 16384 + 256), "offset " .. off)
  end
end)

t.run()
