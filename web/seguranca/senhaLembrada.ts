// The login screen's password autofill: typing a remembered e-mail fills that operator's
// password, but a password the operator typed is never overwritten, and of several
// lookups still running only the latest may fill the field.
import { useMemo, useRef, useState } from 'react'
import { config } from '../shell/config'

export interface AoPreencher {
  onPreencher(senha: string): void
  onLimpar(): void
}

export interface Autopreenchimento {
  aoDigitarEmail(texto: string): Promise<void>
  aoDigitarSenha(texto: string): void
  marcarAutopreenchida(): void
  senhaAutopreenchida(): boolean
}

export function autopreenchimentoSenha(
  acoes: AoPreencher & { aoMarcar?(marcada: boolean): void },
  buscar: (email: string) => Promise<string | null> = (email) => config.senhaLembrada(email),
): Autopreenchimento {
  let origem: 'sistema' | 'operador' = 'sistema'
  const doOperador = () => origem === 'operador'
  let contador = 0
  let marcada = false
  const marcar = (v: boolean) => {
    if (marcada === v) return
    marcada = v
    acoes.aoMarcar?.(v)
  }
  return {
    marcarAutopreenchida() {
      if (origem === 'operador') return
      origem = 'sistema'
      marcar(true)
    },
    aoDigitarSenha(texto: string) {
      origem = texto ? 'operador' : 'sistema'
      contador += 1
      if (!texto) marcar(false)
    },
    async aoDigitarEmail(texto: string) {
      if (doOperador()) return
      contador += 1
      const minha = contador
      let senha: string | null = null
      try {
        senha = await buscar(texto)
      } catch {
        senha = null
      }
      if (minha !== contador || doOperador()) return
      if (senha) {
        acoes.onPreencher(senha)
        marcar(true)
      } else {
        acoes.onLimpar()
        marcar(false)
      }
    },
    senhaAutopreenchida: () => marcada,
  }
}

export interface SenhaLembrada {
  aoDigitarEmail(texto: string): void
  aoDigitarSenha(texto: string): void
  marcarAutopreenchida(): void
  senhaAutopreenchida: boolean
}

export function useSenhaLembrada(acoes: AoPreencher): SenhaLembrada {
  const ref = useRef(acoes)
  ref.current = acoes
  const [senhaAutopreenchida, setMarcada] = useState(false)
  const maquina = useMemo(
    () =>
      autopreenchimentoSenha({
        onPreencher: (s) => ref.current.onPreencher(s),
        onLimpar: () => ref.current.onLimpar(),
        aoMarcar: setMarcada,
      }),
    [],
  )
  return {
    aoDigitarEmail: (texto) => void maquina.aoDigitarEmail(texto),
    aoDigitarSenha: maquina.aoDigitarSenha,
    marcarAutopreenchida: maquina.marcarAutopreenchida,
    senhaAutopreenchida,
  }
}
