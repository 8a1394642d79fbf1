// The A4 sale document, its hooks and the sale-document print dialog.
export * from './davA4'
export * from './fontes'
export * from './logo'
export * from './useDavA4'
export * from './DialogoImpressaoDav'
export * from './useImpressaoDav'
