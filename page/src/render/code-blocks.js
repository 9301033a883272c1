import { OWN_BLOCK_ATTRIBUTE } from './markdown/own-blocks.js';

// Code blocks our renderer made, known by identity: a class or attribute
// could be written by the document itself.
const made = new WeakSet();

// Takes the renderer's token off freshly parsed blocks, remembering those that carried it.
export function claimCodeBlocks(fragment, mark) {
  for (const block of fragment.querySelectorAll(`[${OWN_BLOCK_ATTRIBUTE}]`)) {
    if (block.getAttribute(OWN_BLOCK_ATTRIBUTE) === mark && block.classList.contains('code-block')) made.add(block);
    block.removeAttribute(OWN_BLOCK_ATTRIBUTE);
  }
}

// The code element of the renderer's block that `button` is the copy button of, or null.
export function copiedCode(button) {
  const block = button.parentElement;
  if (!made.has(block) || block.firstElementChild !== button) return null;
  return block.querySelector(':scope > pre > code');
}
