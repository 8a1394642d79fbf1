// Credit vouchers, gift cards and cashback: rules, services, receipts and dialogs.
export * from './regrasVale'
export * from './valesService'
export * from './cuponsVale'
export * from './useImpressaoDosVales'
export * from './DialogoValeCredito'
export * from './DialogoValePresente'
