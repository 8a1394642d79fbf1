// The salesperson field of the sale and consignment screens: the company's salespeople
// from the local tables, filtered as typed, chosen with the arrows and Enter.
import { useEffect, useRef, useState } from 'react'
import { useTraducao } from '../../../shell/i18n'
import { Avatar, Button, Input, juntarClasses, Label } from '../../../shell/ui'
import type { Vendedor } from '../../../seguranca/usuarioHelper'
import { vendedoresDaEmpresa } from '../pessoasService'
import { filtrarVendedores } from './vendedores'

export interface CampoVendedorProps {
  value: string
  onChange: (id: string) => void
  label?: string
  required?: boolean
  autoFocus?: boolean
  listOnFocus?: boolean
  className?: string
}

export function CampoVendedor({ value, onChange, label, required = false, autoFocus = false, listOnFocus = false, className }: CampoVendedorProps) {
  const { t } = useTraducao()
  const [vendedores, setVendedores] = useState<Vendedor[]>([])
  const [texto, setTexto] = useState('')
  const [destaque, setDestaque] = useState(0)
  const [focado, setFocado] = useState(false)
  const entrada = useRef<HTMLInputElement>(null)
  const lista = useRef<HTMLDivElement>(null)
  const focarDepois = useRef(false)

  useEffect(() => {
    let vivo = true
    vendedoresDaEmpresa()
      .then((l) => vivo && setVendedores(l))
      .catch(() => vivo && setVendedores([]))
    return () => {
      vivo = false
    }
  }, [])

  const escolhido = vendedores.find((v) => String(v.id) === value) ?? null
  const achados = filtrarVendedores(vendedores, texto)

  useEffect(() => {
    if (!escolhido && focarDepois.current) {
      focarDepois.current = false
      entrada.current?.focus()
    }
  }, [escolhido])
  useEffect(() => {
    lista.current?.querySelector<HTMLElement>(`[data-vendedor-indice="${destaque}"]`)?.scrollIntoView({ block: 'nearest' })
  }, [destaque])

  if (escolhido)
    return (
      <div className={juntarClasses('flex items-center gap-3 rounded-md border p-2', className)} data-campo-vendedor="" data-vendedor-escolhido={escolhido.id}>
        <Avatar name={escolhido.nome} size="sm" />
        <div className="min-w-0 flex-1">
          <p className="text-xs text-muted-foreground">#{escolhido.id}</p>
          <p className="truncate font-medium">{escolhido.nome}</p>
        </div>
        <Button
          type="button"
          variant="outline"
          size="sm"
          onClick={() => {
            focarDepois.current = true
            onChange('')
          }}
        >
          {t('common.change')}
        </Button>
      </div>
    )

  const escolher = (v: Vendedor) => {
    setTexto('')
    setDestaque(0)
    onChange(String(v.id))
  }
  const mostrarLista = !listOnFocus || focado
  const conteudoDaLista = (
    <div
      ref={lista}
      role="listbox"
      className={juntarClasses('max-h-56 overflow-y-auto rounded-md border bg-background', listOnFocus && 'absolute inset-x-0 top-full z-40 mt-1 shadow-lg')}
      data-lista-vendedores=""
    >
      {achados.length === 0 ? (
        <p className="p-2 text-sm text-muted-foreground">{t('checkout.abertura.vendedorSemResultado')}</p>
      ) : (
        achados.map((v, i) => (
          <div
            key={v.id}
            role="option"
            aria-selected={i === destaque}
            data-vendedor-indice={i}
            data-vendedor-id={v.id}
            className={juntarClasses('flex cursor-pointer items-center gap-2 px-2 py-1.5 text-sm', i === destaque && 'bg-accent text-accent-foreground')}
            onMouseEnter={() => setDestaque(i)}
            onMouseDown={(e) => e.preventDefault()}
            onClick={() => escolher(v)}
          >
            <span className="w-12 shrink-0 text-xs text-muted-foreground">#{v.id}</span>
            <span className="truncate">{v.nome}</span>
          </div>
        ))
      )}
    </div>
  )

  return (
    <div className={juntarClasses('relative flex flex-col gap-1', className)} data-campo-vendedor="">
      {label !== '' && label !== undefined && (
        <Label>
          {label}
          {required && <span className="text-destructive"> *</span>}
        </Label>
      )}
      <Input
        ref={entrada}
        autoFocus={autoFocus}
        value={texto}
        placeholder={t('checkout.abertura.buscarVendedor')}
        className={juntarClasses(required && 'border-destructive')}
        data-busca-vendedor=""
        onFocus={() => setFocado(true)}
        onBlur={() => setFocado(false)}
        onChange={(e) => {
          setTexto(e.target.value)
          setDestaque(0)
        }}
        onKeyDown={(e) => {
          if (e.key === 'ArrowDown') {
            e.preventDefault()
            setDestaque((d) => Math.min(d + 1, achados.length - 1))
          } else if (e.key === 'ArrowUp') {
            e.preventDefault()
            setDestaque((d) => Math.max(d - 1, 0))
          } else if (e.key === 'Enter' && achados[destaque]) {
            e.preventDefault()
            e.stopPropagation()
            escolher(achados[destaque])
          }
        }}
      />
      {mostrarLista && conteudoDaLista}
    </div>
  )
}
