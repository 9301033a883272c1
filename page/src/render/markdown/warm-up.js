// Small documents of the common shapes, rendered while the worker waits for its first
// real one: the parser's code is then compiled, and the first screen of the document
// comes in about half the time. One per task, so a document that arrives meanwhile
// waits for one of them at most.
export const WARM_UP_SAMPLES = [
  `# Heading

Some *emphasis*, **strong** text, \`code\`, a [link](https://example.com "title") and
an autolink https://example.com/path, a footnote[^1] and ~~struck~~ text.
Text with & and < and "quotes", a hard  
break.

[^1]: The note.
`,
  `## A list

- item one with [a reference][ref]
- item two
  1. nested
  2. ordered
- [x] a task

[ref]: https://example.com/ref
`,
  `> A quote with **bold** and a line break
> that continues.

| column | other |
| :--- | ---: |
| cell | \`code\` |

---
`,
  `\`\`\`js
const answer = 42;
\`\`\`

<details><summary>raw</summary>inline <b>html</b></details>
`,
];

export function warmUp(startMarkdown, sample) {
  const markdown = startMarkdown(sample);
  while (markdown.nextPiece(4096));
}
