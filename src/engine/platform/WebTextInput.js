// The game's side of the page's text element (web/page.js keeps the element): the game asks for
// it to be shown on a field, told of the game's own changes, and put away. A page without the
// element (an older page.js) leaves the fields editing from the keys.
addToLibrary({
    horde_text_input_open__deps: ['$UTF8ToString'],
    horde_text_input_sync__deps: ['$UTF8ToString'],
    horde_text_input_open: (text, start, end, x0, y0, x1, y1, limit) => {
        if (Module.textInput)
            Module.textInput.open({text: UTF8ToString(text), start, end, rect: [x0, y0, x1, y1], limit});
    },
    horde_text_input_sync: (text, start, end) => {
        if (Module.textInput) Module.textInput.sync({text: UTF8ToString(text), start, end});
    },
    horde_text_input_close: () => {
        if (Module.textInput) Module.textInput.close();
    },
});
