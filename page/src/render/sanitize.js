import createDOMPurify from 'dompurify';

// The policy for document HTML: what GitHub keeps (details, summary, kbd,
// sub, sup, img, tables, ...), nothing that runs, submits, embeds or styles
// the page from outside. Only pieces holding raw HTML come through here; our
// own rendering is escaped by construction.
const CONFIG = {
  USE_PROFILES: { html: true },
  FORBID_TAGS: ['style', 'form', 'select', 'textarea', 'option', 'optgroup', 'datalist', 'dialog', 'template',
    'noscript', 'video', 'audio', 'source', 'track', 'picture'],
  FORBID_ATTR: ['srcset', 'sizes', 'poster', 'background', 'target', 'ping', 'formaction', 'action', 'autofocus'],
  // data-src and data-href belong to the page; a document setting them could load or link around the checks.
  ALLOW_DATA_ATTR: false,
};

// Raw HTML may carry our own rendering inside it (a code block within
// <details>), so the renderer's class names survive; any other class, which
// could dress content up as page chrome, does not. KaTeX output needs its
// classes and inline styles, and gets them only inside a .katex element.
const RENDERER_CLASS = /^(?:code-(?:block|copy|segment)|language-\S+|mermaid-(?:block|source)|math-(?:block|inline|display|error)|katex(?:-\S+)?|markdown-alert(?:-\S+)?|footnotes?(?:-\S+)?|task-list-item(?:-checkbox)?|contains-task-list|front-matter(?:-error)?)$/;

function keepClasses(value, insideKatex) {
  return insideKatex ? value : value.split(/\s+/).filter((name) => RENDERER_CLASS.test(name)).join(' ');
}

// id and name clobber document properties only on these elements.
const NAMING_ELEMENTS = new Set(['IMG', 'FORM', 'EMBED', 'OBJECT', 'IFRAME']);

export function createSanitizer(window) {
  const purify = createDOMPurify(window);
  purify.addHook('uponSanitizeAttribute', (node, data) => {
    // Heading ids such as "title" or "images" must survive; on a heading they touch no document property.
    if (data.attrName === 'id' && !NAMING_ELEMENTS.has(node.nodeName)) data.forceKeepAttr = true;
    if (data.attrName === 'data-line' && /^\d+$/.test(data.attrValue)) data.forceKeepAttr = true;
    if (data.attrName === 'class' || data.attrName === 'style') {
      const insideKatex = node.parentElement?.closest('.katex') != null || /(?:^|\s)katex(?:\s|$)/.test(node.getAttribute('class') ?? '');
      // Table column alignment is the one style our own rendering sets outside KaTeX.
      if (data.attrName === 'style') data.keepAttr = insideKatex || /^text-align:(?:left|right|center)$/.test(data.attrValue);
      else data.attrValue = keepClasses(data.attrValue, insideKatex);
    }
  });
  purify.addHook('afterSanitizeAttributes', (node) => {
    switch (node.nodeName) {
      case 'A': {
        const href = node.getAttribute('href');
        if (href === null) node.removeAttribute('data-href');
        else node.setAttribute('data-href', href);
        break;
      }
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
  return (html) => purify.sanitize(html);
}
