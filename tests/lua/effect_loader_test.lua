-- How the shipped effects find the module: each effect of the .anm file runs
-- with a stand-in obj and package.loadlib, which record the full paths tried.
--   lua5.1 effect_loader_test.lua EFFECT_FILE.anm
local file = assert(io.open(arg[1], "rb"))
local bytes = file:read("*a")
file:close()

local effects = {}
for line in (bytes .. "\r\n"):gmatch("(.-)\r\n") do
  if line:sub(1, 1) == "@" then effects[#effects + 1] = {name = line:sub(2), lines = {}}
  elseif #effects > 0 then table.insert(effects[#effects].lines, line) end
end

local failures = 0
local function check(ok, what)
  if not ok then
    failures = failures + 1
    print("FAIL " .. what)
  end
end

local bound = {}  -- the library a found module registers
for _, f in ipairs({"get_tonecurve", "set_tonecurve"}) do bound[f] = function(...) return ... end end

-- Runs one effect for script_path `path` with the module present at the full
-- paths in `present`; returns the paths tried, the error (or nil) and the
-- package.loaded entry afterwards.
local function run(effect, path, present, loaded)
  local tried = {}
  local package = {loaded = {qiro_tonecurve = loaded}}
  function package.loadlib(lib, symbol)
    tried[#tried + 1] = lib
    if present[lib] and symbol == "luaopen_qiro_tonecurve" then return function() return bound end end
    return nil, "cannot load " .. lib .. "\r\nsecond line", "open"
  end
  local obj = {track0 = 1, track1 = 1, track2 = 1, track3 = 0, check0 = false}
  function obj.getinfo(what) return what == "script_path" and path or nil end
  function obj.getpixeldata() return "data", 1, 1 end
  function obj.putpixeldata() end
  local env = setmetatable({obj = obj, package = package}, {__index = _G})
  local chunk = assert(loadstring(table.concat(effect.lines, "\n"), "=" .. effect.name))
  local ok, err = pcall(setfenv(chunk, env))
  return tried, not ok and tostring(err) or nil, package.loaded.qiro_tonecurve
end

local function sjis(s) return (s:gsub("<(%x%x)>", function(h) return string.char(tonumber(h, 16)) end)) end
-- ソ is 83 5C and 表 is 95 5C in Shift_JIS: a byte-wise cut would split them.
local so, hyo, soft = "<83><5C>", "<95><5C>", "<83><5C><83><74><83><67>"

-- script_path, then the folders tried in order (each + "qiro_tonecurve.auf").
local layouts = {
  {[[C:\host\script\]], [[C:\host\]], [[C:\host\plugins\]]},
  {[[C:\host\script\sub\]], [[C:\host\]], [[C:\host\plugins\]]},
  {[[C:\host\plugins\script\]], [[C:\host\]], [[C:\host\plugins\]]},
  {[[C:\host\plugins\script\sub\]], [[C:\host\]], [[C:\host\plugins\]]},
  {[[C:\Host\PLUGINS\Script\]], [[C:\Host\]], [[C:\Host\plugins\]]},
  {[[C:\script\]], [[C:\]], [[C:\plugins\]]},
  {[[C:\plugins\script\]], [[C:\]], [[C:\plugins\]]},
  {[[C:\host\script]], [[C:\host\]], [[C:\host\plugins\]]},
  {[[C:/host/plugins/script/]], [[C:/host/]], [[C:/host/plugins\]]},
  {[[\\server\share\host\script\]], [[\\server\share\host\]], [[\\server\share\host\plugins\]]},
  {[[C:\script\script\]], [[C:\script\]], [[C:\script\plugins\]]},
  {sjis([[C:\]] .. soft .. [[\]] .. hyo .. [[\script\]]), sjis([[C:\]] .. soft .. [[\]] .. hyo .. [[\]]),
   sjis([[C:\]] .. soft .. [[\]] .. hyo .. [[\plugins\]])},
  {sjis([[C:\]] .. soft .. [[\]] .. hyo .. [[\plugins\script\]] .. so .. [[\]]),
   sjis([[C:\]] .. soft .. [[\]] .. hyo .. [[\]]), sjis([[C:\]] .. soft .. [[\]] .. hyo .. [[\plugins\]])},
  {sjis([[C:\]] .. so .. [[\script\]]), sjis([[C:\]] .. so .. [[\]]), sjis([[C:\]] .. so .. [[\plugins\]])},
  -- A name that ends in 表 followed by "script" is not a folder named script.
  {sjis([[C:\h\x]] .. hyo .. [[script\]])},
  {[[C:\host\scripts\]]},
  {[[script\]]},
  {[[host\script\]]},
}

for _, effect in ipairs(effects) do
  for _, case in ipairs(layouts) do
    local path, want = case[1], {unpack(case, 2)}
    local what = effect.name .. " with script_path " .. path
    for i = 1, #want do want[i] = want[i] .. "qiro_tonecurve.auf" end
    -- Nowhere: every candidate tried, and the error names each folder.
    local tried, err = run(effect, path, {})
    check(table.concat(tried, "|") == table.concat(want, "|"), what .. ": tried " .. table.concat(tried, " "))
    check(err and err:find("qiro_tonecurve.auf", 1, true), what .. ": error " .. tostring(err))
    for i = 2, #case do check(err and err:find(case[i], 1, true), what .. ": error names " .. case[i]) end
    check(err == nil or not err:find("second line", 1, true), what .. ": one line of the reason")
    if #want > 0 then
      check(err:find("second line", 1, true) == nil and err:find("cannot load", 1, true), what .. ": the reason")
      -- In the host's folder, then only in its plugins.
      for n = 1, 2 do
        local t, e, loaded = run(effect, path, {[want[n]] = true})
        check(e == nil and #t == n and loaded == bound, what .. ": found as candidate " .. n .. " " .. tostring(e))
      end
    else
      check(err:find("not a full path with a folder named script", 1, true), what .. ": says why " .. err)
    end
  end
  local host = [[C:\host\qiro_tonecurve.auf]]
  -- A library kept from an earlier frame is used as it is; anything else that
  -- Lua left in package.loaded is dropped and the module bound again.
  local tried, err, loaded = run(effect, [[C:\host\script\]], {}, bound)
  check(#tried == 0 and err == nil and loaded == bound, effect.name .. ": reuses the kept library")
  for _, left in ipairs({true, newproxy(), "text"}) do
    tried, err, loaded = run(effect, [[C:\host\script\]], {[host] = true}, left)
    check(err == nil and #tried == 1 and loaded == bound, effect.name .. ": replaces a kept " .. type(left))
    -- Where the module is missing, what require failed with is not kept.
    tried, err, loaded = run(effect, [[C:\host\script\]], {}, left)
    check(err and loaded == nil, effect.name .. ": drops a kept " .. type(left) .. " on failure too")
  end
end
check(#effects == 3, "three effects, found " .. #effects)
print(("%d effects: %s"):format(#effects, failures == 0 and "passed" or failures .. " failed"))
os.exit(failures == 0 and 0 or 1)
