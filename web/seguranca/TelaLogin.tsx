import { useEffect } from 'react'
import { janela } from '../shell/janela'
import { TelaProvisoria } from '../shell/rotas/paginas'

export function TelaLogin() {
  useEffect(() => {
    void janela.setLoginMode()
  }, [])
  return <TelaProvisoria nome="Entrar" />
}
