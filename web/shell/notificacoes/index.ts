// The operator's notices: the back-office service, the store behind the bell, the screen.
export * from './notificacaoService'
export * from './notificacaoStore'
export * from './exibicao'
export * from './TelaNotificacoes'
