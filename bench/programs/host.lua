local function run()
    local max, min = math.max, math.min
    local sum = 0
    for i = 0, 499999 do
        sum = sum + max(i % 100, 50) - min(i % 7, 3)
    end
    return sum
end

return run
