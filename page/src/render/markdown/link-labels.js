// Link labels found in linear time. markdown-it finds the "]" that ends a
// label by skipping token after token, and a "[" that stays text opens a
// nested label that every label around it walks again: "[a[a[a…" and
// "![[]()…" cost the nesting depth for every character. Here the end of each
// label is found once per inline state and limit, and the labels around it
// jump over it. Which tokens are skipped is markdown-it's own skipToken.
const OPEN = 0x5b;
const CLOSE = 0x5d;
const FAILED = { end: -1, nested: false };
const memos = new WeakMap();

function memoFor(state) {
  let byLimit = memos.get(state);
  if (!byLimit) memos.set(state, (byLimit = new Map()));
  let memo = byLimit.get(state.posMax);
  if (!memo) byLimit.set(state.posMax, (memo = new Map()));
  return memo;
}

// The label opened at `start`: where it ends, and whether a "[" inside it
// began another token (a link there makes an outer link text).
function scan(state, start, memo) {
  const { src, posMax } = state;
  const inline = state.md.inline;
  const open = [{ start, nested: false }];
  let pos = start + 1;
  while (pos < posMax) {
    const code = src.charCodeAt(pos);
    let top = open[open.length - 1];
    if (code === CLOSE) {
      const result = { end: pos, nested: top.nested };
      memo.set(top.start, result);
      open.pop();
      if (!open.length) return result;
      top = open[open.length - 1];
      top.nested ||= result.nested;
    }
    state.pos = pos;
    inline.skipToken(state);
    if (code === OPEN) {
      if (state.pos !== pos + 1) {
        top.nested = true;
      } else {
        const known = memo.get(pos);
        if (known === FAILED) break;
        if (known) {
          top.nested ||= known.nested;
          state.pos = known.end;
          inline.skipToken(state);
        } else {
          open.push({ start: pos, nested: false });
        }
      }
    }
    pos = state.pos;
  }
  // No "]" closes the innermost, so none closes those around it either.
  for (const label of open) memo.set(label.start, FAILED);
  return FAILED;
}

function parseLinkLabel(state, start, disableNested) {
  const oldPos = state.pos;
  const memo = memoFor(state);
  const result = memo.get(start) ?? scan(state, start, memo);
  state.pos = oldPos;
  return result.end < 0 || (disableNested && result.nested) ? -1 : result.end;
}

// Before any plugin that keeps a reference to the helper.
export function linkLabelsPlugin(md) {
  md.helpers.parseLinkLabel = parseLinkLabel;
}
