-- Change a line, push this file, and reload it together with src/main.lua.
return {
    title = "Catch the fireflies",
    color = { 255, 220, 110 },
    fireflies = 9,
    seconds = 30,
}
