local function run()
    local check = 0
    for r = 0, 2 do
        local list = {}
        local seed = r + 1
        for i = 1, 10000 do
            seed = (seed * 75 + 74) % 65537
            list[i] = seed
        end
        table.sort(list, function(a, b) return a < b end)
        for i = 1, 10000 do
            check = check + (list[i] % 100) * ((i - 1) % 7)
        end
    end
    return check
end

return run
