-- Times Qiro.set_tonecurve through Lua, as a script calls it, against a plain
-- mapping loop in a Lua C function (lua_call_bench.plain) on the same full
-- userdata in the same process, against the XOR floor (the lightest in-place
-- pass over the same buffer, as wide as the CPU allows), and each kernel
-- forced behind the same call; with four curves, and with red, green and
-- blue through three curves and alpha through the identity, as scripts that
-- grade colour call it. They alternate, round by round; each gets the
-- median of its rounds, and each ratio is the median of its rounds' ratios.
-- Other builds of the module given after BENCH_DIR (tools/run-prefetch-sweep.sh)
-- are timed in the same rounds, each through its own set_tonecurve.
-- Run by lua.exe:
--   lua bench/lua_call_bench.lua MODULE_DIR BENCH_DIR [OTHER.auf ...]
local module_dir, bench_dir = arg[1], arg[2]
package.cpath = module_dir .. "/?.auf;" .. bench_dir .. "/?.dll;" .. package.cpath
local B = require "lua_call_bench"
-- Each build registers into the one Qiro table, so each function is taken as
-- its build is opened, and the module's own is opened last.
local builds = {}
for i = 3, #arg do
  assert(assert(package.loadlib(arg[i], "luaopen_qiro_tonecurve"))(), "cannot open " .. arg[i])
  builds[#builds + 1] = {arg[i]:match("[^/\\]+$"), Qiro.set_tonecurve}
end
require "qiro_tonecurve"

local ROUNDS = 101
local SAMPLE_SECONDS = 0.002  -- at least this long a sample, by repeating calls
local sizes = {{"1", 1, 1}, {"8x8", 8, 8}, {"256x256", 256, 256}, {"1920x1080", 1920, 1080},
               {"3840x2160", 3840, 2160}}
local r, g, b = B.curve(11), B.curve(22), B.curve(33)
local cases = {{name = "four curves", r, g, b, B.curve(44)},
               {name = "alpha identity", r, g, b, B.identity()}}
local now = B.now

local function sample(f, data, w, h, c, calls)
  local c1, c2, c3, c4 = c[1], c[2], c[3], c[4]
  local t0 = now()
  for _ = 1, calls do f(data, w, h, c1, c2, c3, c4) end
  return (now() - t0) / calls
end

local function median(t)
  local s = {}
  for i, v in ipairs(t) do s[i] = v end
  table.sort(s)
  return s[(#s + 1) / 2]
end

-- The median of a/b round by round: the two are timed next to each other in
-- each round, so a change in the machine's speed between rounds (another
-- guest on the same core) touches both alike.
local function median_ratio(a, b)
  local r = {}
  for i = 1, #a do r[i] = a[i] / b[i] end
  return median(r)
end

-- The comparison means nothing unless all give the same bytes.
local kernels = B.kernels()
for _, c in ipairs(cases) do
  local x, y = B.buffer(4 * 613 * 7, 5), B.buffer(4 * 613 * 7, 5)
  Qiro.set_tonecurve(x, 613, 7, c[1], c[2], c[3], c[4])
  B.plain(y, 613, 7, c[1], c[2], c[3], c[4])
  assert(B.same(x, y), "set_tonecurve and the plain loop disagree, " .. c.name)
  for _, k in ipairs(kernels) do
    local z = B.buffer(4 * 613 * 7, 5)
    k[2](z, 613, 7, c[1], c[2], c[3], c[4])
    assert(B.same(x, z), "set_tonecurve and the " .. k[1] .. " kernel disagree, " .. c.name)
  end
  for _, m in ipairs(builds) do
    local z = B.buffer(4 * 613 * 7, 5)
    m[2](z, 613, 7, c[1], c[2], c[3], c[4])
    assert(B.same(x, z), "set_tonecurve and " .. m[1] .. " disagree, " .. c.name)
  end
end

-- Until the clock speed has settled: the first size ran 1.6 times slower without.
local warm = B.buffer(4 * 64, 1)
local t_end = now() + 0.5
while now() < t_end do
  sample(Qiro.set_tonecurve, warm, 8, 8, cases[1], 100)
  sample(B.plain, warm, 8, 8, cases[1], 100)
end

-- Per case: set_tonecurve, the plain loop, the empty function, the XOR
-- floor, then the kernels and the other builds.
local timed = {{"set_tonecurve", Qiro.set_tonecurve}, {"plain loop", B.plain}, {"empty C function", B.nothing},
               {B.xor_name(), B.xor_floor}}
local SET, PLAIN, EMPTY, FLOOR, FIRST_KERNEL = 1, 2, 3, 4, 5
for _, k in ipairs(kernels) do timed[#timed + 1] = {k[1], k[2]} end
for _, m in ipairs(builds) do timed[#timed + 1] = m end
print(string.format("CPU: %s; %s; median of %d interleaved rounds; floor: in-place %s", B.cpu(), _VERSION,
                    ROUNDS, B.xor_name()))

local rows = {}
for _, s in ipairs(sizes) do
  local name, w, h = s[1], s[2], s[3]
  local pixels = w * h
  local data = B.buffer(4 * pixels, pixels)
  -- Enough calls that a sample is not the clock's resolution.
  local per_call = sample(B.plain, data, w, h, cases[1], 1)
  local calls = math.max(1, math.ceil(SAMPLE_SECONDS / math.max(per_call, 1e-8)))
  local times = {}
  for ci = 1, #cases do
    times[ci] = {}
    for i = 1, #timed do times[ci][i] = {} end
  end
  for _ = 1, ROUNDS do
    for ci, c in ipairs(cases) do
      for i, t in ipairs(timed) do times[ci][i][#times[ci][i] + 1] = sample(t[2], data, w, h, c, calls) end
    end
  end
  -- ratio: the plain loop's time over each; floor: each one's time over the XOR pass's.
  local m, ratio, floor = {}, {}, {}
  for ci = 1, #cases do
    m[ci], ratio[ci], floor[ci] = {}, {}, {}
    for i = 1, #timed do
      m[ci][i] = median(times[ci][i])
      ratio[ci][i] = median_ratio(times[ci][PLAIN], times[ci][i])
      floor[ci][i] = median_ratio(times[ci][i], times[ci][FLOOR])
    end
  end
  rows[#rows + 1] = {name = name, pixels = pixels, m = m, ratio = ratio, floor = floor}
end

for ci, c in ipairs(cases) do
  print()
  print("## " .. c.name)
  print()
  print("| size | `set_tonecurve` ns/px | plain loop ns/px | ratio (plain / `set_tonecurve`) | " ..
        "XOR floor ns/px | `set_tonecurve` / XOR floor | " ..
        "`set_tonecurve` ns/call | plain loop ns/call | empty C function ns/call |")
  print("|---|--:|--:|--:|--:|--:|--:|--:|--:|")
  for _, row in ipairs(rows) do
    local q, p, e, x = row.m[ci][SET], row.m[ci][PLAIN], row.m[ci][EMPTY], row.m[ci][FLOOR]
    print(string.format("| %s | %.3f | %.3f | %.2f× | %.3f | %.2f× | %.0f | %.0f | %.0f |", row.name,
                        q * 1e9 / row.pixels, p * 1e9 / row.pixels, row.ratio[ci][SET], x * 1e9 / row.pixels,
                        row.floor[ci][SET], q * 1e9, p * 1e9, e * 1e9))
  end

  -- Each kernel forced and each other build, in the same rounds: ns per
  -- pixel (plain / it, it / XOR floor).
  print()
  local head, rule = "| size |", "|---|"
  for i = FIRST_KERNEL, #timed do head, rule = head .. " " .. timed[i][1] .. " |", rule .. "--:|" end
  print(head)
  print(rule)
  for _, row in ipairs(rows) do
    local line = "| " .. row.name .. " |"
    for i = FIRST_KERNEL, #timed do
      line = line .. string.format(" %.3f (%.2f×, %.2f× floor) |", row.m[ci][i] * 1e9 / row.pixels,
                                   row.ratio[ci][i], row.floor[ci][i])
    end
    print(line)
  end
end
