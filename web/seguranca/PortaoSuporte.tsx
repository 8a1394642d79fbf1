// The lock in front of the SQL console: every opening asks the support password, which
// only the host can check. The unlock lasts while the panel stays open.
import { useEffect, useRef, useState, type FormEvent, type ReactNode } from 'react'
import { useTraducao } from '../shell/i18n'
import { Button, Input } from '../shell/ui'
import { verificarSenhaSuporte } from './suporte'

export interface PortaoSuporteProps {
  children: ReactNode
  /** Focuses the console's SQL editor; called 50 ms after the unlock. */
  focarEditor?(): void
}

export function PortaoSuporte({ children, focarEditor }: PortaoSuporteProps) {
  const { t } = useTraducao()
  const [liberado, setLiberado] = useState(false)
  const [senha, setSenha] = useState('')
  const [errada, setErrada] = useState(false)
  const [conferindo, setConferindo] = useState(false)
  const campo = useRef<HTMLInputElement>(null)
  const focar = useRef(focarEditor)
  focar.current = focarEditor

  useEffect(() => {
    if (!liberado) return
    const id = setTimeout(() => focar.current?.(), 50)
    return () => clearTimeout(id)
  }, [liberado])

  if (liberado) return <>{children}</>

  const entrar = async (e: FormEvent) => {
    e.preventDefault()
    if (conferindo) return
    setConferindo(true)
    let ok = false
    try {
      ok = await verificarSenhaSuporte(senha)
    } catch {
      ok = false
    }
    setConferindo(false)
    if (ok) {
      setLiberado(true)
      return
    }
    setErrada(true)
    campo.current?.focus()
  }

  return (
    <form className="grid gap-3" data-testid="portao-suporte" onSubmit={(e) => void entrar(e)}>
      <h2 className="text-lg font-semibold">{t('suporte.titulo')}</h2>
      <p className="text-sm text-muted-foreground">{t('suporte.texto')}</p>
      <Input
        ref={campo}
        type="password"
        autoFocus
        data-testid="senha-suporte"
        placeholder={t('suporte.senha')}
        aria-invalid={errada}
        className={errada ? 'border-destructive' : undefined}
        value={senha}
        onChange={(e) => {
          setSenha(e.target.value)
          setErrada(false)
        }}
      />
      {errada ? (
        <p role="alert" className="text-sm text-destructive">
          {t('suporte.incorreta')}
        </p>
      ) : null}
      <Button type="submit" disabled={conferindo} data-testid="entrar-suporte">
        {t('suporte.entrar')}
      </Button>
    </form>
  )
}
