// The state the sale screens share: the open sales as tabs, the active sale's header
// and benefits, and the actions with their keys.
export * from './acoesDoCheckout'
export * from './useAbasDeVenda'
export * from './useCabecalhoDaVenda'
export * from './useBeneficiosDaVenda'
export * from './useAcoesDoCheckout'
