// Top-level blocks as the renderer made them, kept for the blocks that on-screen work
// (highlighting, typesetting, diagrams) changes since: the next version of the document is
// compared with these, so such a block stays when its source did not change.
const pristine = new WeakMap();

export function rememberPristine(chunk, elements) {
  for (const element of elements) {
    let block = element;
    while (block.parentNode && block.parentNode !== chunk) block = block.parentNode;
    if (block.parentNode === chunk && !pristine.has(block)) pristine.set(block, block.cloneNode(true));
  }
}

export const pristineOf = (node) => pristine.get(node) ?? node;
