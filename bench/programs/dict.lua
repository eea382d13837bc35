local function run()
    local d = {}
    local count = 0
    for i = 0, 49999 do
        local k = "k" .. i
        if d[k] == nil then count = count + 1 end
        d[k] = i
    end
    local sum = 0
    for i = 0, 99999 do
        local key = "k" .. (i % 60000)
        local v = d[key]
        if v ~= nil then
            sum = sum + v % 100
        end
    end
    return sum + count
end

return run
