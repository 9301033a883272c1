// The codes the host sends beside its Japanese texts, read from the host's own list, against
// the page's texts for them: a code without a text would show Japanese in an English
// interface, a text without a code is one the host no longer sends.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { HOST_TEXTS, STRINGS } from '../../src/ui/strings.js';

const HOST_LIST = path.join(import.meta.dirname, '../../../src/actions/page_texts.h');

function hostCodes() {
  const source = fs.readFileSync(HOST_LIST, 'utf8');
  return [...source.matchAll(/PageText\s+\w+\s*\{\s*"(\w+)"/g)].map((match) => match[1]);
}

test('every code the host sends has one text in each language but the host\'s own', () => {
  const codes = hostCodes();
  assert.notEqual(codes.length, 0, 'the host\'s list was read');
  assert.equal(new Set(codes).size, codes.length, 'each code names one text');
  for (const language of Object.keys(STRINGS).filter((name) => name !== 'ja')) {
    const own = HOST_TEXTS[language] ?? {};
    assert.deepEqual(Object.keys(own).sort(), [...codes].sort(), language);
    for (const [code, text] of Object.entries(own)) {
      assert.ok(text.trim() !== '' && !/[\u3040-\u30ff\u4e00-\u9fff]/.test(text), `${language} ${code}: ${text}`);
    }
  }
  assert.equal(HOST_TEXTS.ja, undefined, 'Japanese shows the host\'s text as it comes');
});
