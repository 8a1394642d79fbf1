// The A4 sale document's hooks. The document builder itself (pdf-lib and fontkit, about
// 400 KB compressed) is not re-exported: it loads with the first document (useDavA4), so
// screens importing this door do not carry it.
export { useReimpressaoDavA4 } from './useDavA4'
export { useImpressaoDav } from './useImpressaoDav'
