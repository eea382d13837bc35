local Counter = {}
Counter.__index = Counter

function Counter.new()
    return setmetatable({ total = 0 }, Counter)
end

function Counter:Add(v)
    self.total = self.total + v
end

function Counter:Get()
    return self.total
end

local function run()
    local c = Counter.new()
    for i = 0, 999999 do
        c:Add(i % 10)
    end
    return c:Get()
end

-- Times run() inside the process in CPU time (os.clock), so interpreter start-up and
-- waiting on a busy machine do not count:
-- prints the checksum, then "time_ms" and the best of N runs (N = first argument, default 1).
local repeats = tonumber(arg and arg[1]) or 1
local best, result = math.huge, nil
for _ = 1, repeats do
    local t0 = os.clock()
    result = run()
    local t = os.clock() - t0
    if t < best then best = t end
end
print(result)
print(string.format("time_ms %.3f", best * 1000))
