// GitHub task lists: a list item starting "[ ] " or "[x] " gets a disabled
// checkbox (the viewer never writes to the file). Decided before inline
// parsing, so "[x]" is never taken for a reference link.
const MARKER = /^\[([ xX])\](?:[ \t]+|$)/;

function taskLists(state) {
  const tokens = state.tokens;
  const lists = [];
  for (let i = 0; i < tokens.length; i++) {
    const token = tokens[i];
    if (token.type === 'bullet_list_open' || token.type === 'ordered_list_open') lists.push(token);
    else if (token.type === 'bullet_list_close' || token.type === 'ordered_list_close') lists.pop();
    if (token.type !== 'list_item_open' || tokens[i + 2]?.type !== 'inline') continue;
    const inline = tokens[i + 2];
    const match = MARKER.exec(inline.content);
    if (!match) continue;
    inline.content = inline.content.slice(match[0].length);
    inline.meta = { ...inline.meta, task: match[1] !== ' ' };
    token.attrJoin('class', 'task-list-item');
    lists.at(-1).attrSet('class', 'contains-task-list');
  }
}

function checkboxes(state) {
  for (const token of state.tokens) {
    if (token.type !== 'inline' || token.meta?.task === undefined) continue;
    const box = new state.Token('task_checkbox', 'input', 0);
    box.meta = { checked: token.meta.task };
    token.children.unshift(box);
  }
}

export function taskListsPlugin(md) {
  md.core.ruler.before('inline', 'task_lists', taskLists);
  md.core.ruler.after('inline', 'task_checkboxes', checkboxes);
  md.renderer.rules.task_checkbox = (tokens, idx) =>
    `<input type="checkbox" class="task-list-item-checkbox" disabled${tokens[idx].meta.checked ? ' checked' : ''}> `;
}
