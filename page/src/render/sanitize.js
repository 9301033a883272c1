import createDOMPurify from 'dompurify';
import { OWN_BLOCK_ATTRIBUTE } from './markdown/own-blocks.js';

// The policy for document HTML: what GitHub keeps (details, summary, kbd,
// sub, sup, img, tables, ...), nothing that runs, submits, embeds or styles
// the page from outside. Only pieces holding raw HTML come through here; our
// own rendering is escaped by construction.
const CONFIG = {
  USE_PROFILES: { html: true },
  FORBID_TAGS: ['style', 'form', 'select', 'textarea', 'option', 'optgroup', 'datalist', 'dialog', 'template',
    'noscript', 'video', 'audio', 'source', 'track', 'picture', 'map', 'area'],
  // Besides loading and submitting: whatever reaches the top layer above the
  // interface (popovers), takes focus or keys from it, or points at its elements.
  FORBID_ATTR: ['srcset', 'sizes', 'poster', 'background', 'target', 'ping', 'formaction', 'action', 'autofocus',
    'popover', 'popovertarget', 'popovertargetaction', 'command', 'commandfor', 'interestfor', 'anchor', 'inert',
    'tabindex', 'accesskey', 'contenteditable', 'form', 'for', 'usemap', 'is', 'slot', 'part', 'exportparts'],
  // data-src belongs to the page; a document setting it could load around the checks.
  ALLOW_DATA_ATTR: false,
};

// Raw HTML may carry our own rendering inside it (a code block within
// <details>), so the renderer's class names survive; any other class, which
// could dress content up as page chrome, does not. Math in these pieces
// arrives as TeX and is typeset after sanitising, so KaTeX's classes and
// inline styles never need to pass here.
const RENDERER_CLASS = /^(?:code-(?:block|copy|segment)|language-\S+|mermaid-(?:block|source)|math-(?:block|inline|display|error)|markdown-alert(?:-\S+)?|footnotes?(?:-\S+)?|task-list-item(?:-checkbox)?|contains-task-list|front-matter(?:-error)?)$/;

function keepClasses(value) {
  return value.split(/\s+/).filter((name) => RENDERER_CLASS.test(name)).join(' ');
}

// Table column alignment is the one style our own rendering sets in these pieces.
const ALIGNMENT = /^text-align:(?:left|right|center)$/;

// id and name clobber document properties only on these elements.
const NAMING_ELEMENTS = new Set(['IMG', 'FORM', 'EMBED', 'OBJECT', 'IFRAME']);

// An id the interface itself uses (its icons are <use href="#i-open">) stays the interface's.
function namesInterfaceElement(document, id) {
  const element = document.getElementById(id);
  return element !== null && element.closest('.markdown-body') === null;
}

// `mark` is the token the renderer put on its own code blocks for this
// document; one the document wrote itself cannot match it and is dropped.
export function createSanitizer(window) {
  const purify = createDOMPurify(window);
  let mark = null;
  purify.addHook('uponSanitizeAttribute', (node, data) => {
    switch (data.attrName) {
      case 'id':
        // Heading ids such as "title" or "images" must survive; on a heading they touch no document property.
        if (namesInterfaceElement(window.document, data.attrValue)) data.keepAttr = false;
        else if (!NAMING_ELEMENTS.has(node.nodeName)) data.forceKeepAttr = true;
        break;
      case 'data-line':
        if (/^\d+$/.test(data.attrValue)) data.forceKeepAttr = true;
        break;
      case OWN_BLOCK_ATTRIBUTE:
        if (mark !== null && data.attrValue === mark) data.forceKeepAttr = true;
        break;
      case 'style':
        data.keepAttr = ALIGNMENT.test(data.attrValue);
        break;
      case 'class':
        data.attrValue = keepClasses(data.attrValue);
        if (!data.attrValue) data.keepAttr = false;
        break;
      default:
        break;
    }
  });
  purify.addHook('afterSanitizeAttributes', (node) => {
    switch (node.nodeName) {
      case 'INPUT':
        // Only task-list checkboxes, and they never change.
        if (node.getAttribute('type') !== 'checkbox') node.remove();
        else node.setAttribute('disabled', '');
        break;
      case 'BUTTON':
        node.setAttribute('type', 'button');
        break;
      default:
        break;
    }
  });
  purify.setConfig(CONFIG);
  return (html, ownMark = null) => {
    mark = ownMark;
    try {
      return purify.sanitize(html);
    } finally {
      mark = null;
    }
  };
}
