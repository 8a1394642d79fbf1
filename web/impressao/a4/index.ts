// The A4 sale document's hooks and the sale-document print dialog. The document builder
// itself (pdf-lib and fontkit, about 400 KB compressed) is not re-exported: it loads with
// the first document (useDavA4), so screens importing this barrel do not carry it.
export type { DadosDavA4, FontesPdf, ModoFolhaDav } from './davA4'
export * from './fontes'
export * from './logo'
export * from './useDavA4'
export * from './DialogoImpressaoDav'
export * from './useImpressaoDav'
