local function run()
    local n = 2000000
    local h = 1.0 / n
    local sum = 0.0
    for i = 0, n - 1 do
        local x = (i + 0.5) * h
        sum = sum + 4.0 / (1.0 + x * x)
    end
    local pi = sum * h
    return math.tointeger(math.floor(pi * 100000000.0))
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
