// A table or list of thousands of rows is one block, and laying it out at
// once freezes the page for seconds. Such a block is cut into several of the
// same kind (each table repeats the header, each ordered list continues the
// numbering), so it spreads over chunks that are laid out only near the screen.
// Runs on block tokens, before inline parsing.

function clone(token, Token) {
  const copy = Object.assign(new Token(token.type, token.tag, token.nesting), token);
  copy.attrs = token.attrs?.map((attr) => [...attr]) ?? null;
  copy.children = token.children ? [] : null;
  return copy;
}

// [open, close + 1) of each part at `level` that opens with `type`.
function parts(tokens, start, end, type, level) {
  const ranges = [];
  for (let i = start; i < end; i++) {
    if (tokens[i].type !== type || tokens[i].level !== level) continue;
    let close = i + 1;
    while (tokens[close].level !== level) close++;
    ranges.push([i, close + 1]);
    i = close;
  }
  return ranges;
}

function groupBySize(ranges, tokens, lineStarts, maxChars) {
  const groups = [];
  let group = [];
  let chars = 0;
  for (const range of ranges) {
    const [first, last] = tokens[range[0]].map;
    const size = lineStarts[last] - lineStarts[first];
    if (group.length && chars + size > maxChars) {
      groups.push(group);
      group = [];
      chars = 0;
    }
    group.push(range);
    chars += size;
  }
  if (group.length) groups.push(group);
  return groups;
}

function splitTable(tokens, start, end, lineStarts, maxChars, Token) {
  let bodyOpen = start + 1;
  while (bodyOpen < end && tokens[bodyOpen].type !== 'tbody_open') bodyOpen++;
  if (bodyOpen >= end) return null;
  const head = tokens.slice(start + 1, bodyOpen);
  const rows = parts(tokens, bodyOpen + 1, end - 2, 'tr_open', 2);
  const groups = groupBySize(rows, tokens, lineStarts, maxChars);
  if (groups.length < 2) return null;
  return groups.flatMap((group, index) => {
    const first = group[0][0];
    const last = group.at(-1)[1];
    const open = clone(tokens[start], Token);
    open.map = [index === 0 ? tokens[start].map[0] : tokens[first].map[0], tokens[group.at(-1)[0]].map[1]];
    const headTokens = index === 0 ? head : head.map((token) => clone(token, Token));
    const body = clone(tokens[bodyOpen], Token);
    body.map = [tokens[first].map[0], open.map[1]];
    return [open, ...headTokens, body, ...tokens.slice(first, last), clone(tokens[end - 2], Token), clone(tokens[end - 1], Token)];
  });
}

function splitList(tokens, start, end, lineStarts, maxChars, Token) {
  const items = parts(tokens, start + 1, end - 1, 'list_item_open', 1);
  const groups = groupBySize(items, tokens, lineStarts, maxChars);
  if (groups.length < 2) return null;
  const ordered = tokens[start].type === 'ordered_list_open';
  let number = Number(tokens[start].attrGet('start') ?? 1);
  return groups.flatMap((group) => {
    const open = clone(tokens[start], Token);
    open.map = [tokens[group[0][0]].map[0], tokens[group.at(-1)[0]].map[1]];
    if (ordered && number !== 1) open.attrSet('start', String(number));
    number += group.length;
    return [open, ...tokens.slice(group[0][0], group.at(-1)[1]), clone(tokens[end - 1], Token)];
  });
}

// The parts of about maxChars that replace the top-level block at [start, end), or null.
export function splitLargeBlock(tokens, start, end, lineStarts, maxChars, Token) {
  const type = tokens[start].type;
  if (type === 'table_open') return splitTable(tokens, start, end, lineStarts, maxChars, Token);
  if (type === 'bullet_list_open' || type === 'ordered_list_open') return splitList(tokens, start, end, lineStarts, maxChars, Token);
  return null;
}
