// This terminal's record on the back office: its rules, service, sections and screen.
export * from './regras'
export * from './configuracaoPdvService'
export * from './Secoes'
export * from './TelaConfiguracaoPdv'
