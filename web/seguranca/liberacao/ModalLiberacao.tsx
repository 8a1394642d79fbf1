// The supervisor dialog: login and password, or a card read by the reader (which types
// the card's text and Enter). F2 switches the mode, which is remembered for the next time.
import { useEffect, useRef, useState, type KeyboardEvent } from 'react'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, Kbd, Label } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { textoDoErro } from '../../dados/sql'
import { liberacaoVenda, textosLiberacao, type PedidoLiberacao, type RegistroLiberacao } from './liberacaoVenda'

export type ModoLiberacao = 'senha' | 'cartao'
export const chaveModoLiberacao = 'zelvor.liberacao.modo'

export function modoGuardado(): ModoLiberacao {
  try {
    return globalThis.localStorage?.getItem(chaveModoLiberacao) === 'cartao' ? 'cartao' : 'senha'
  } catch {
    return 'senha'
  }
}

function guardarModo(modo: ModoLiberacao): void {
  try {
    globalThis.localStorage?.setItem(chaveModoLiberacao, modo)
  } catch {
    // the next dialog starts in the password mode
  }
}

export interface ModalLiberacaoProps {
  /** The open request; null closes the dialog. */
  pedido: PedidoLiberacao | null
  aoResponder(registro: RegistroLiberacao | null): void
}

export function ModalLiberacao({ pedido, aoResponder }: ModalLiberacaoProps) {
  const { t } = useTraducao()
  const [modo, setModo] = useState<ModoLiberacao>(modoGuardado)
  const [login, setLogin] = useState('')
  const [senha, setSenha] = useState('')
  const [cartao, setCartao] = useState('')
  const [erro, setErro] = useState<string | null>(null)
  const [enviando, setEnviando] = useState(false)
  const refLogin = useRef<HTMLInputElement>(null)
  const refSenha = useRef<HTMLInputElement>(null)
  const refCartao = useRef<HTMLInputElement>(null)
  const aberto = pedido !== null

  // every request starts with empty fields and no error
  useEffect(() => {
    if (!aberto) return
    setLogin('')
    setSenha('')
    setCartao('')
    setErro(null)
    setEnviando(false)
    setModo(modoGuardado())
  }, [pedido, aberto])

  const focarPrimeiro = (m: ModoLiberacao) => setTimeout(() => (m === 'cartao' ? refCartao : refLogin).current?.focus(), 0)
  // after a mode change the first field of the new mode is focused once it is drawn
  const [trocas, setTrocas] = useState(0)
  useEffect(() => {
    if (trocas > 0) (modo === 'cartao' ? refCartao : refLogin).current?.focus()
  }, [trocas, modo])

  const escolher = (m: ModoLiberacao) => {
    setModo(m)
    guardarModo(m)
    setErro(null)
    setTrocas((n) => n + 1)
  }

  const preenchido = modo === 'senha' ? login.trim() !== '' && senha !== '' : cartao.trim() !== ''

  const enviar = async () => {
    if (enviando) return
    if (!pedido) {
      setErro(textosLiberacao.nadaALiberar)
      return
    }
    if (!preenchido) return
    setEnviando(true)
    setErro(null)
    try {
      const r = await liberacaoVenda.autorizar(pedido, modo === 'senha' ? { modo, login, senha } : { modo, cartao })
      aoResponder(r)
    } catch (e) {
      setErro(textoDoErro(e))
      if (modo === 'senha') {
        setSenha('')
        setTimeout(() => refSenha.current?.focus(), 0)
      } else {
        setCartao('')
        setTimeout(() => refCartao.current?.focus(), 0)
      }
    } finally {
      setEnviando(false)
    }
  }

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key === 'F2') {
      e.preventDefault()
      e.stopPropagation()
      escolher(modo === 'senha' ? 'cartao' : 'senha')
    }
  }

  const enterEm = (acao: () => void) => (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key !== 'Enter') return
    e.preventDefault()
    acao()
  }

  // the percentage travels with a point; people read it with a comma
  const campos = pedido?.tipo === 'desconto' ? { ...pedido, percentual: String(pedido.percentual).replace('.', ',') } : { ...pedido }
  const motivo = pedido ? t(`liberacao.motivo.${pedido.tipo}`, campos) : ''

  return (
    <Dialog open={aberto} onOpenChange={(v) => !v && aoResponder(null)}>
      <DialogContent
        className="max-w-md"
        data-testid="modal-liberacao"
        onKeyDown={aoTeclar}
        onOpenAutoFocus={(e) => {
          e.preventDefault()
          focarPrimeiro(modoGuardado())
        }}
      >
        <DialogHeader>
          <DialogTitle>{t('liberacao.titulo')}</DialogTitle>
          <DialogDescription className="break-words">{motivo}</DialogDescription>
        </DialogHeader>
        <div className="grid grid-cols-2 gap-2" role="group">
          {(['senha', 'cartao'] as const).map((m) => (
            <Button
              key={m}
              type="button"
              variant={modo === m ? 'default' : 'outline'}
              aria-pressed={modo === m}
              data-testid={'modo-' + m}
              onClick={() => escolher(m)}
            >
              {t(m === 'senha' ? 'liberacao.modoSenha' : 'liberacao.modoCartao')}
            </Button>
          ))}
        </div>
        {modo === 'senha' ? (
          <div className="grid gap-3">
            <div className="grid gap-1.5">
              <Label htmlFor="liberacao-usuario">{t('liberacao.usuario')}</Label>
              <Input
                id="liberacao-usuario"
                ref={refLogin}
                data-testid="liberacao-usuario"
                value={login}
                onChange={(e) => setLogin(e.target.value)}
                onKeyDown={enterEm(() => refSenha.current?.focus())}
              />
            </div>
            <div className="grid gap-1.5">
              <Label htmlFor="liberacao-senha">{t('liberacao.senha')}</Label>
              <Input
                id="liberacao-senha"
                ref={refSenha}
                type="password"
                data-testid="liberacao-senha"
                aria-invalid={erro !== null}
                value={senha}
                onChange={(e) => setSenha(e.target.value)}
                onKeyDown={enterEm(() => void enviar())}
              />
            </div>
          </div>
        ) : (
          <div className="grid gap-1.5">
            <Label htmlFor="liberacao-cartao">{t('liberacao.cartao')}</Label>
            <Input
              id="liberacao-cartao"
              ref={refCartao}
              type="password"
              data-testid="liberacao-cartao"
              aria-invalid={erro !== null}
              placeholder={t('liberacao.cartaoPlaceholder')}
              value={cartao}
              onChange={(e) => setCartao(e.target.value)}
              onKeyDown={enterEm(() => void enviar())}
            />
          </div>
        )}
        <p role="alert" data-testid="liberacao-erro" className={juntarClasses('min-h-5 text-sm text-destructive', erro ? '' : 'invisible')}>
          {erro ?? ' '}
        </p>
        <DialogFooter className="items-center gap-2 sm:justify-between">
          <span className="text-xs text-muted-foreground">
            <Kbd>F2</Kbd> {t('liberacao.alterna')}
          </span>
          <div className="flex gap-2">
            <Button type="button" variant="outline" data-testid="liberacao-cancelar" onClick={() => aoResponder(null)}>
              {t('common.cancel')}
              <Kbd>Esc</Kbd>
            </Button>
            <Button type="button" data-testid="liberacao-liberar" disabled={enviando || !preenchido} onClick={() => void enviar()}>
              {t('liberacao.liberar')}
              <Kbd variant="on-primary">Enter</Kbd>
            </Button>
          </div>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
