#include <algorithm>
#include <cmath>
#include <vector>

#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfe_rl.h"
#include "printing/banded/danfe_rl_internal.h"
#include "printing/base/textos_internal.h"

namespace printing::banded {

namespace {

bool Cancelado(int cStat) { return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155; }
bool Denegado(int cStat) { return cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302; }

std::string ProtocoloDaNota(const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  if (!d.Protocolo.empty()) return d.Protocolo;
  std::string v = n.procNFe.nProt;
  if (n.procNFe.dhRecbto != 0) v += " " + DataHora(n.procNFe.dhRecbto);
  return v;
}

}  // namespace

TMarcas Marcas(const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  TMarcas m;
  if (n.Ide.tpAmb == dfe::taHomologacao) {
    m.homologacao = true;
    m.textoHomologacao = "AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL";
  }
  if (d.Cancelada) {
    m.banner = true;
    m.textoBanner = m.textoXmotivo = "NF-e CANCELADA";
    return m;
  }
  const int c = n.procNFe.cStat;
  if (c < 1) {
    if (n.Ide.tpEmis == dfe::teNormal || n.Ide.tpEmis == dfe::teSCAN) {
      m.textoXmotivo = "NF-E NÃO ENVIADA PARA SEFAZ";
      m.protocolo = false;
      m.homologacao = true;
      m.textoHomologacao = "NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL";
    }
  } else if (c == 100 || c == 150) {
    m.xmotivo = false;
  } else if (Cancelado(c)) {
    m.banner = true;
    m.textoBanner = m.textoXmotivo = "NF-e CANCELADA";
  } else if (Denegado(c)) {
    m.banner = true;
    m.textoBanner = m.textoXmotivo = "NF-e DENEGADA";
  } else {
    m.textoXmotivo = n.procNFe.xMotivo;
    m.protocolo = false;
  }
  return m;
}

TProtocolo Protocolo(TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  TProtocolo p;
  p.aviso = n.Ide.tpEmis != dfe::teNormal;
  switch (n.Ide.tpEmis) {
    case dfe::teContingencia:
    case dfe::teFSDA: {
      p.codigoBarrasFS = true;
      p.caption = "DADOS DA NF-E";
      if (d.RUViNFe() != nullptr) {
        p.dadosFS = d.RUViNFe()->GerarChaveContingencia(n);
      } else {
        nfe::TRUViNFe componente;
        p.dadosFS = componente.GerarChaveContingencia(n);
      }
      p.valor = dfe::SepararChaveEmBlocos(p.dadosFS);
      break;
    }
    case dfe::teDPEC:
      p.linhasPortal = 2;
      p.aviso = n.procNFe.nProt.empty();
      if (p.aviso) {
        p.textoAviso =
            "DANFE impresso em contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
        p.caption = "NÚMERO DE REGISTRO DO EPEC";
        if (!d.Protocolo.empty()) p.valor = d.Protocolo;
      } else {
        p.valor = ProtocoloDaNota(d, n);
      }
      break;
    case dfe::teNormal:
    case dfe::teSCAN:
    case dfe::teSVCAN:
    case dfe::teSVCRS:
    case dfe::teSVCSP:
      if (n.procNFe.cStat > 0) p.linhasPortal = 3;
      p.valor = ProtocoloDaNota(d, n);
      break;
    default:  // off-line: no protocol yet, no portal lines
      break;
  }
  return p;
}

std::string LinhaContingencia(const nfe::TNFe& n) {
  if (n.Ide.dhCont != 0 && !n.Ide.xJust.empty())
    return "Data / Hora da entrada em contingência: " + DataHora(n.Ide.dhCont) +
           " Motivo contingência: " + n.Ide.xJust;
  return "Data / Hora da entrada em contingência: 00/00/0000 00:00:00  Motivo: ";
}

std::string RecebemosDe(const std::string& modelo, const nfe::TNFe& n) {
  return rtl::StringReplace(modelo, "%s", n.Emit.xNome, rtl::rfReplaceAll);
}

bool ResumoVisivel(const TRUViNFeDANFeRL& d) { return d.ExibeResumoCanhoto; }

std::string ResumoCanhoto(const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  if (!d.ExibeResumoCanhoto) return "";
  if (!d.TextoResumoCanhoto.empty()) return d.TextoResumoCanhoto;
  return "EMISSÃO: " + Data(n.Ide.dEmi) + "  -  " + "DEST. / REM.: " + n.Dest.xNome + "  -  " +
         "VALOR TOTAL: R$ " + Moeda(n.Total.ICMSTot.vNF);
}

std::string LinhaUsuario(const TRUViNFeDANFeRL& d) {
  if (d.Usuario.empty()) return "";
  return "DATA / HORA DA IMPRESSÃO: " + DataHora(rtl::Now()) + " - " + d.Usuario;
}

std::string CortarTexto(const std::string& texto, const report::TFont& fonte, double largura,
                        double altura, std::string& resto) {
  resto.clear();
  if (texto.empty() || report::TextHeight(texto, fonte, largura) <= altura) return texto;
  // The cut positions in the order the cuts would visit them, shortest last; a longer
  // prefix is never shorter on the page, so the longest that fits is found by halving.
  std::vector<std::size_t> cortes;
  for (std::size_t i = 0; i < texto.size(); ++i)
    if (texto[i] == ' ' || texto[i] == '\r' || texto[i] == '\n') cortes.push_back(i);
  if (cortes.empty()) {
    resto = texto;
    return "";
  }
  auto cabe = [&](std::size_t p) {
    const std::string prefixo = texto.substr(0, p);
    return prefixo.empty() || report::TextHeight(prefixo, fonte, largura) <= altura;
  };
  std::size_t lo = 0, hi = cortes.size();  // cortes[lo..hi) not yet known; answer below lo
  std::ptrdiff_t achado = -1;
  while (lo < hi) {
    const std::size_t meio = lo + (hi - lo) / 2;
    if (cabe(cortes[meio])) {
      achado = static_cast<std::ptrdiff_t>(meio);
      lo = meio + 1;
    } else {
      hi = meio;
    }
  }
  if (achado < 0) {
    // Not even the first word fits: the box stays empty and the whole text goes on.
    resto = texto;
    return "";
  }
  const std::size_t p = cortes[static_cast<std::size_t>(achado)];
  resto = texto.substr(p + 1);
  return texto.substr(0, p);
}

void PreencherIdentificacao(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                            const std::string& serie) {
  const std::string chave = Chave(n);
  report::TLabel& lc = L(r, "rllChave");
  lc.Caption = dfe::SepararChaveEmBlocos(n.infNFe.ID);
  while (lc.Font.Size > 1 && report::TextWidth(lc.Caption, lc.Font) > lc.Width - 20) lc.Font.Size -= 1;
  report::TBarcode& bc = B(r, "rlbCodigoBarras");
  bc.Kind = TipoCodigo(chave);
  bc.Caption = chave;
  const std::string numero = "Nº " + NumeroDocumento(n.Ide.nNF, d.FormatarNumeroDocumento);
  for (const char* nome : {"rllNumNF1", "rllNumNF0", "rllNumNFBarra"})
    if (auto* l = dynamic_cast<report::TLabel*>(r.FindObject(nome))) l->Caption = numero;
  for (const char* nome : {"rllSerie", "rllSerie0", "rllSerieBarra"})
    if (auto* l = dynamic_cast<report::TLabel*>(r.FindObject(nome))) l->Caption = serie;
  L(r, "rllNatOperacao").Caption = n.Ide.natOp;
  L(r, "rllEntradaSaida").Caption = dfe::TipoNFeToStr(n.Ide.tpNF);
  L(r, "rllEmissao").Caption = Data(n.Ide.dEmi);
  L(r, "rllSaida_").Caption = n.Ide.dSaiEnt != 0 ? Data(n.Ide.dSaiEnt) : "";
  std::string hora;
  if (n.infNFe.Versao != 2.00) {
    if (n.Ide.dSaiEnt - std::floor(n.Ide.dSaiEnt) > 0) hora = rtl::FormatDateTime("hh:nn:ss", n.Ide.dSaiEnt, Brasil());
  } else if (n.Ide.hSaiEnt != 0) {
    hora = rtl::FormatDateTime("hh:nn:ss", n.Ide.hSaiEnt, Brasil());
  }
  L(r, "rllHoraSaida").Caption = hora;
}

TProtocolo PreencherProtocolo(report::TReport& r, TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  const TProtocolo p = Protocolo(d, n);
  L(r, "rllProtocolo_c").Caption = p.caption;
  L(r, "rllProtocolo").Caption = p.valor;
  report::TBarcode& fs = B(r, "rlbCodigoBarrasFS");
  fs.Visible = p.codigoBarrasFS;
  fs.Kind = TipoCodigo(p.dadosFS);
  fs.Caption = p.dadosFS;
  Banda(r, "rlbAvisoContingencia").Visible = p.aviso;
  L(r, "rllAvisoContingencia").Caption = p.textoAviso;
  L(r, "rllContingencia").Caption = LinhaContingencia(n);
  return p;
}

void AplicarMarcas(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  const TMarcas m = Marcas(d, n);
  report::TLabel& ho = L(r, "rllHomologacao");
  ho.Visible = m.homologacao;
  ho.Caption = m.textoHomologacao;
  report::TLabel& x = L(r, "rllXmotivo");
  x.Visible = m.xmotivo;
  x.Caption = m.textoXmotivo;
  Banda(r, "rlbCanceladaDenegada").Visible = m.banner;
  L(r, "rllCanceladaDenegada").Caption = m.textoBanner;
  L(r, "rllProtocolo_c").Visible = L(r, "rllProtocolo").Visible = m.protocolo;
}

void PreencherRodape(report::TReport& r, const TRUViNFeDANFeRL& d) {
  L(r, "rllSistema").Caption = d.Sistema;
  L(r, "rllSistema").Visible = !d.Sistema.empty();
  L(r, "rllUsuario").Caption = LinhaUsuario(d);
  L(r, "rllUsuario").Visible = !d.Usuario.empty();
}

void CarregarMarcaDagua(report::TReport& r, const TRUViNFeDANFeRL& d) {
  report::TImage& marca = I(r, "rliMarcaDagua");
  marca.Visible = false;
  if (!d.MarcadAgua.empty() && rtl::FileExists(d.MarcadAgua)) {
    marca.Picture.LoadFromFile(d.MarcadAgua);
    marca.Visible = true;
  }
}

void DividirDadosAdicionais(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                            report::TBand& continuacao, const std::string& texto) {
  report::TMemo& caixa = M(r, "rlmDadosAdicionais");
  std::string resto, cabe = texto;
  if (!d.ExpandirDadosAdicionaisAuto) cabe = CortarTexto(texto, caixa.Font, caixa.ClientWidth(), caixa.Height, resto);
  continuacao.Visible = !d.ExpandirDadosAdicionaisAuto && !resto.empty();
  caixa.Caption = cabe;
  M(r, "rlmContinuacao").Caption = resto;
  M(r, "rlmDadosFisco").Caption = n.procNFe.xMsg;
}

void UnidadeQuantidadeValor(const TRUViNFeDANFeRL& d, const nfe::TDetCollectionItem& det, std::string& un,
                            std::string& qt, std::string& vu) {
  const nfe::TProd& p = det.Prod;
  if (d.ImprimeValor == nfe::iuTributavel) {
    un = p.uTrib;
    qt = d.FormatarQuantidade(p.qTrib.ToDouble(), true);
    vu = d.FormatarValorUnitario(p.vUnTrib);
  } else if (d.ImprimeValor == nfe::iuComercialETributavel && p.uCom != p.uTrib) {
    un = d.ManterUnidades(p.uCom, p.uTrib);
    qt = d.ManterQuantidades(p.qCom.ToDouble(), p.qTrib.ToDouble());
    vu = d.ManterValoresUnitarios(p.vUnCom, p.vUnTrib);
  } else {
    un = p.uCom;
    qt = d.FormatarQuantidade(p.qCom.ToDouble(), true);
    vu = d.FormatarValorUnitario(p.vUnCom);
  }
}

namespace {

const char* const kImposto1[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos",
                                 "rllValorTotal"};
const char* const kImposto2[] = {"rllValorFrete", "rllValorSeguro", "rllDescontos", "rllAcessorias", "rllValorIPI",
                                 "rllValorNF"};

void CelulaImposto(report::TReport& r, const std::string& nome, double x0, double x1) {
  report::TLabel& c = L(r, nome + "_c");
  c.Left = x0 + 3;
  c.Width = x1 - x0 - 10;
  report::TLabel& v = L(r, nome);
  v.Left = x0 + 7;
  v.Width = x1 - x0 - 10;
}

}  // namespace

void ColunasImposto(report::TReport& r, bool comTributos, const double (&com)[7], const double (&sem)[6]) {
  int k = 0;
  for (int i = 0; i < 6; ++i) {
    const bool tributos = i == 4;
    L(r, std::string(kImposto1[i]) + "_c").Visible = L(r, kImposto1[i]).Visible = comTributos || !tributos;
    if (tributos && !comTributos) continue;
    const double* x = comTributos ? com : sem;
    CelulaImposto(r, kImposto1[i], x[k], x[k + 1]);
    if (i > 0) S(r, "rlsDivImp" + std::to_string(i)).Left = x[k] - 0.5;
    ++k;
  }
  S(r, "rlsDivImp4").Visible = comTributos;
  for (int i = 0; i < 6; ++i) {
    CelulaImposto(r, kImposto2[i], com[i], com[i + 1]);
    if (i > 0) S(r, "rlsDivImp2_" + std::to_string(i)).Left = com[i] - 0.5;
  }
}

bool AjustarColunasValores(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                           const TColunasValores& c) {
  const bool desconto = d.ManterColunaDesconto(n.Total.ICMSTot.vDesc.ToDouble());
  for (const char* nome : {"rlcDESC1", "rlcDESC2", "txtValorDesconto", "rlsDivDESC", "rlsItemDivDESC"})
    C(r, nome).Visible = desconto;
  double wq = c.wq, wu = c.wu, wt = c.wt, lu = c.lu, lt = c.lt, du = c.du, dt = c.dt;
  if (!desconto) {
    const double p = std::round((c.direitaDesconto - c.lq - 12) / 3.0);
    wq = wu = p;
    du = c.lq + p + 2;
    lu = du + 2;
    dt = lu + p + 2;
    lt = dt + 2;
    wt = c.direitaDesconto - lt;
  }
  auto coluna = [&](const char* cab, const char* txt, double l, double w) {
    for (const char* k : {"1", "2"}) {
      report::TLabel& cap = L(r, std::string("rlc") + cab + k);
      cap.Left = c.x0 + l - 1;
      cap.Width = w + 2;
    }
    M(r, txt).Left = c.x0 + l;
    M(r, txt).Width = w;
  };
  coluna("QUANT", "txtQuantidade", c.lq, wq);
  coluna("VUNIT", "txtValorUnitario", lu, wu);
  coluna("VTOTAL", "txtValorTotal", lt, wt);
  S(r, "rlsDivVUNIT").Left = S(r, "rlsItemDivVUNIT").Left = c.x0 + du - 0.5;
  S(r, "rlsDivVTOTAL").Left = S(r, "rlsItemDivVTOTAL").Left = c.x0 + dt - 0.5;
  auto legenda = [&](const char* cab, bool duas, const char* um, const char* dois, const char* uma) {
    report::TLabel& c1 = L(r, std::string("rlc") + cab + "1");
    report::TLabel& c2 = L(r, std::string("rlc") + cab + "2");
    c2.Top = c.topoSegunda;
    c1.Caption = duas ? um : uma;
    c1.Top = duas ? c.topoDuas : c.topoUma;
    c2.Caption = duas ? dois : "";
    c2.Visible = duas;
  };
  legenda("QUANT", false, "", "", wq < 48 ? "QUANT." : "QUANTIDADE");
  legenda("VUNIT", wu < 62, "VALOR", "UNITÁRIO", "VALOR UNITÁRIO");
  legenda("VTOTAL", wt < 53, "VALOR", "TOTAL", "VALOR TOTAL");
  return desconto;
}

void PreencherDestinatario(report::TReport& r, const nfe::TNFe& n) {
  const nfe::TDest& de = n.Dest;
  const nfe::TEnderDest& e = de.EnderDest;
  L(r, "rllDestNome").Caption = de.xNome;
  L(r, "rllDestCNPJ").Caption = !de.idEstrangeiro.empty() ? de.idEstrangeiro : dfe::FormatarCNPJouCPF(de.CNPJCPF);
  L(r, "rllDestEndereco").Caption = LinhaEndereco(e.xLgr, e.nro, e.xCpl, " ");
  L(r, "rllDestBairro").Caption = e.xBairro;
  L(r, "rllDestCEP").Caption = CEPDanfe(e.CEP);
  L(r, "rllDestCidade").Caption = e.xMun;
  L(r, "rllDestFone").Caption = dfe::FormatarFone(e.fone);
  L(r, "rllDestUF").Caption = e.UF;
  L(r, "rllDestIE").Caption = de.IE;
}

void PreencherLocal(report::TReport& r, const std::string& p, const nfe::TLocalRetiradaEntrega& l,
                    const std::string& banda) {
  Banda(r, banda).Visible = !l.xLgr.empty();
  L(r, p + "Nome").Caption = l.xNome;
  L(r, p + "CNPJ").Caption = dfe::FormatarCNPJouCPF(l.CNPJCPF);
  L(r, p + "IE").Caption = l.IE;
  L(r, p + "Endereco").Caption = LinhaEndereco(l.xLgr, l.nro, l.xCpl, " - ");
  L(r, p + "Bairro").Caption = l.xBairro;
  L(r, p + "CEP").Caption = CEPDanfe(l.CEP);
  L(r, p + "Cidade").Caption = l.xMun;
  L(r, p + "UF").Caption = l.UF;
  L(r, p + "Fone").Caption = dfe::FormatarFone(l.fone);
}

void PreencherValoresImposto(report::TReport& r, const nfe::TNFe& n) {
  const nfe::TICMSTot& t = n.Total.ICMSTot;
  L(r, "rllBaseICMS").Caption = Moeda(t.vBC);
  L(r, "rllValorICMS").Caption = Moeda(t.vICMS);
  L(r, "rllBaseICMSST").Caption = Moeda(t.vBCST);
  L(r, "rllValorICMSST").Caption = Moeda(t.vST);
  L(r, "rllTotalTributos").Caption = Moeda(t.vTotTrib);
  L(r, "rllValorTotal").Caption = Moeda(t.vProd);
  L(r, "rllValorFrete").Caption = Moeda(t.vFrete);
  L(r, "rllValorSeguro").Caption = Moeda(t.vSeg);
  L(r, "rllDescontos").Caption = Moeda(t.vDesc);
  L(r, "rllAcessorias").Caption = Moeda(t.vOutro);
  L(r, "rllValorIPI").Caption = Moeda(t.vIPI);
  L(r, "rllValorNF").Caption = Moeda(t.vNF);
}

bool PreencherISSQN(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  const nfe::TISSQNtot& t = n.Total.ISSQNtot;
  L(r, "rllISSQNInscricao").Caption = n.Emit.IM;
  L(r, "rllISSQNValorServicos").Caption = Moeda(t.vServ);
  L(r, "rllISSQNBaseCalculo").Caption = Moeda(t.vBC);
  L(r, "rllISSQNValor").Caption = Moeda(t.vISS);
  return d.ExibeDadosISSQN || ((t.vServ + t.vBC + t.vISS) > 0 && !n.Emit.IM.empty());
}

double PreencherTransportador(report::TReport& r, report::TBand& b, const nfe::TNFe& n, double linha) {
  const nfe::TTransp& t = n.Transp;
  bool ok = true;
  L(r, "rllTransNome").Caption = t.Transporta->xNome;
  L(r, "rllTransModFrete").Caption =
      nfe::ModalidadeFreteToDescricao(t.modFrete, nfe::DblToVersaoDF(ok, n.infNFe.Versao));
  L(r, "rllTransCodigoANTT").Caption = t.veicTransp->RNTC;
  L(r, "rllTransPlaca").Caption = t.veicTransp->placa;
  L(r, "rllTransUFPlaca").Caption = t.veicTransp->UF;
  L(r, "rllTransCNPJ").Caption = dfe::FormatarCNPJouCPF(t.Transporta->CNPJCPF);
  L(r, "rllTransEndereco").Caption = t.Transporta->xEnder;
  L(r, "rllTransCidade").Caption = t.Transporta->xMun;
  L(r, "rllTransUF").Caption = t.Transporta->UF;
  L(r, "rllTransIE").Caption = t.Transporta->IE;
  static const char* const cols[] = {"rllTransQuantidade", "rllTransEspecie",  "rllTransMarca",
                                     "rllTransNumeracao",  "rllTransPesoBruto", "rllTransPesoLiquido"};
  auto valores = [](const nfe::TVolCollectionItem& v) {
    return std::vector<std::string>{v.qVol > 0 ? std::to_string(v.qVol) : "", v.esp, v.marca, v.nVol,
                                    v.pesoB > 0 ? Decimais(v.pesoB.ToDouble(), 3) : "",
                                    v.pesoL > 0 ? Decimais(v.pesoL.ToDouble(), 3) : ""};
  };
  for (const char* c : cols) L(r, c).Caption = "";
  const int volumes = t.Vol.Count();
  for (int k = 0; k < volumes; ++k) {
    const std::vector<std::string> v = valores(t.Vol.Items(k));
    for (int i = 0; i < 6; ++i) {
      report::TLabel* l = &L(r, cols[i]);
      if (k > 0) {
        const std::string nome = cols[i] + std::to_string(k);
        auto* copia = dynamic_cast<report::TLabel*>(r.FindObject(nome));
        if (copia == nullptr) {
          copia = &b.AddLabel(nome);
          copia->Alignment = l->Alignment;
          copia->AutoSize = l->AutoSize;
          copia->Font = l->Font;
          copia->Tag = l->Tag;
          copia->Width = l->Width;
          copia->Left = l->Left;
          copia->Height = l->Height;
          copia->Padding = l->Padding;
          copia->Top = l->Top + k * linha;
        }
        l = copia;
      }
      l->Caption = v[static_cast<std::size_t>(i)];
    }
  }
  return volumes > 1 ? (volumes - 1) * linha : 0;
}

void PreencherFatura(report::TReport& r, report::TBand& b, const TRUViNFeDANFeRL& d, const nfe::TNFe& n,
                     const std::string& aVista, const double (&x)[5]) {
  const nfe::TFat& fat = n.Cobr.Fat;
  b.Visible = d.ExibeCampoFatura;
  if (n.infNFe.Versao < 4.00) {
    std::string texto;
    switch (n.Ide.indPag) {
      case nfe::ipVista: texto = aVista; break;
      case nfe::ipPrazo: texto = "PAGAMENTO A PRAZO"; break;
      case nfe::ipOutras:
        texto = "OUTROS";
        b.Visible = !fat.nFat.empty() && d.ExibeCampoFatura;
        break;
      case nfe::ipNenhum: break;
    }
    if (!texto.empty()) L(r, "rllFatura6").Caption = texto;
  } else {
    L(r, "rllFatura1").Caption = "";
    L(r, "rllFatura6").Caption = "DADOS DA FATURA";
    b.Visible = !fat.nFat.empty() && d.ExibeCampoFatura;
  }
  if (fat.nFat.empty()) {
    for (int i = 2; i <= 5; ++i) L(r, "rllFatura" + std::to_string(i)).Caption = "";
    for (int i = 7; i <= 10; ++i) L(r, "rllFatura" + std::to_string(i)).Caption = "";
    return;
  }
  const char* caps[] = {"NÚMERO", "VALOR ORIGINAL", "VALOR DESCONTO", "VALOR LÍQUIDO"};
  const std::string vals[] = {fat.nFat, Moeda(fat.vOrig), Moeda(fat.vDesc), Moeda(fat.vLiq)};
  for (int i = 0; i < 4; ++i) {
    report::TLabel& c = L(r, "rllFatura" + std::to_string(i + 2));
    report::TLabel& v = L(r, "rllFatura" + std::to_string(i + 7));
    c.Caption = caps[i];
    c.Left = v.Left = x[i];
    c.Width = v.Width = x[i + 1] - x[i] - 4;
    v.Caption = vals[i];
  }
}

int PreencherDuplicatas(report::TReport& r, const nfe::TNFe& n, int slots) {
  for (int i = 1; i <= slots; ++i)
    for (const char* p : {"rllFatNum", "rllFatData", "rllFatValor"}) L(r, p + std::to_string(i)).Caption = "";
  const int escritos = std::min(n.Cobr.Dup.Count(), slots);
  for (int i = 0; i < escritos; ++i) {
    const nfe::TDupCollectionItem& dup = n.Cobr.Dup.Items(i);
    const std::string s = std::to_string(i + 1);
    L(r, "rllFatNum" + s).Caption = dup.nDup;
    L(r, "rllFatData" + s).Caption = Data(dup.dVenc);
    L(r, "rllFatValor" + s).Caption = Moeda(dup.vDup);
  }
  return escritos;
}

int PreencherPagamentos(report::TReport& r, const nfe::TNFe& n, int slots) {
  for (int i = 0; i < slots; ++i) {
    L(r, "RLPagDescricao" + std::to_string(i)).Caption = "";
    L(r, "RLPagValor" + std::to_string(i)).Caption = "";
  }
  const int escritos = std::min(n.pag.Count(), slots);
  for (int i = 0; i < escritos; ++i) {
    const nfe::TpagCollectionItem& p = n.pag.Items(i);
    L(r, "RLPagDescricao" + std::to_string(i)).Caption = nfe::FormaPagamentoToDescricao(p.tPag, p.xPag);
    L(r, "RLPagValor" + std::to_string(i)).Caption = Moeda(p.vPag);
  }
  return escritos;
}

std::string EnderecoSimplificado(const std::string& xLgr, const std::string& nro,
                                 const std::string& xCpl, const std::string& xBairro,
                                 const std::string& xMun, const std::string& UF) {
  std::string s = xLgr;
  if (nro != "0") s += ", " + nro;
  if (!xCpl.empty()) s += ", " + xCpl;
  if (!xBairro.empty()) s += ", " + xBairro;
  return s + ", " + xMun + "/ " + UF;
}

std::string DescricaoProtocolo(const nfe::TNFe& n) {
  if (n.Ide.tpEmis == dfe::teNormal || n.Ide.tpEmis == dfe::teSCAN) {
    switch (n.procNFe.cStat) {
      case 100: return "Protocolo de Autorização";
      case 101:
      case 151:
      case 155: return "Protocolo de Homologação de Cancelamento";
      case 110: return "Protocolo de Denegação de Uso";
      default: break;
    }
  }
  return "Protocolo de Autorização:";
}

std::string LinhaProtocolo(const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  if (!d.Protocolo.empty()) return d.Protocolo;
  return n.procNFe.nProt + " " + (n.procNFe.dhRecbto != 0 ? DataHora(n.procNFe.dhRecbto) : "");
}

std::string StatusSimplificado(const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  std::string s;
  if (n.Ide.tpAmb == dfe::taHomologacao) s = "HOMOLOGAÇÂO - SEM VALOR FISCAL";
  const int c = n.procNFe.cStat;
  if (c > 0) {
    if (d.Cancelada || c == 101 || c == 151 || c == 155)
      s = "NF-e CANCELADA";
    else if (c == 110)
      s = "NF-e DENEGADA";
    else if (c != 100)
      s = n.procNFe.xMotivo;
  }
  if (n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA)
    s = "DANFE em Contingencia - impresso em decorrencia de problemas tecnicos";
  return s;
}

std::string NumeroMascara(int nNF, bool formatar) {
  return formatar ? dfe::FormatarNumero("000,000,000", nNF) : std::to_string(nNF);
}

void PreencherTextosSimplificados(report::TReport& r, const TRUViNFeDANFeRL& d, const nfe::TNFe& n) {
  auto documento = [](const std::string& doc) {
    const std::string v = rtl::OnlyAlphaNum(doc);
    return v.size() == 11 ? dfe::FormatarCPF(v) : dfe::FormatarCNPJ(v);
  };
  const nfe::TEmit& e = n.Emit;
  const nfe::TenderEmit& ee = e.EnderEmit;
  M(r, "rlmEmitente").Caption = d.ManterNomeImpresso(e.xNome, e.xFant) + "\n" +
                                EnderecoSimplificado(ee.xLgr, ee.nro, ee.xCpl, ee.xBairro, ee.xMun, ee.UF) +
                                "\nCNPJ: " + documento(e.CNPJCPF) + " IE: " + e.IE;
  if (n.Ide.tpEmis == dfe::teContingencia || n.Ide.tpEmis == dfe::teFSDA)
    L(r, "rllTipoEmissao").Caption = "CONTINGENCIA FS-DA";
  L(r, "rllEntradaSaida").Caption = dfe::TipoNFeToStr(n.Ide.tpNF);
  L(r, "rllNumeroSerie").Caption = "Número: " + NumeroMascara(n.Ide.nNF, d.FormatarNumeroDocumento) +
                                   " - Série: " + rtl::PadLeft(std::to_string(n.Ide.serie), 3, '0');
  L(r, "rllEmissao").Caption = "Emissão: " + DataHora(n.Ide.dEmi);
  const nfe::TDest& de = n.Dest;
  const nfe::TEnderDest& ed = de.EnderDest;
  M(r, "rlmDestinatario").Caption = de.xNome + "\n" +
                                    EnderecoSimplificado(ed.xLgr, ed.nro, ed.xCpl, ed.xBairro, ed.xMun, ed.UF) +
                                    "\nCPF/CNPJ: " + documento(de.CNPJCPF) + " IE: " + de.IE;
  const std::string status = StatusSimplificado(d, n);
  M(r, "rllStatus").Caption = status;
  M(r, "rllStatus").Visible = !status.empty();
}

void ConstruirBlocoChave(report::TBand& b, double topo, double largura) {
  Rotulo(b, "rllChave", 0, topo, largura, 13, "", 11, true, THAlign::Center, 0, "Times New Roman");
  for (int i = 1; i <= 2; ++i)
    CodigoBarras(b, "rlbCodigoBarras" + std::to_string(i), 4, topo + 15 + (i - 1) * 42, largura - 8, 40).Margin = 6;
  Rotulo(b, "rllDescricaoProtocolo", 0, 0, largura, 13, "Protocolo de Autorização:", 11, true, THAlign::Center, 0,
         "Times New Roman");
  Rotulo(b, "rllProtocoloNFe", 0, 0, largura, 13, "", 11, false, THAlign::Center, 0, "Times New Roman");
}

void PreencherBlocoChave(report::TReport& r, report::TBand& b, double topo, const TRUViNFeDANFeRL& d,
                         const nfe::TNFe& n) {
  const std::string chave = Chave(n);
  L(r, "rllChave").Caption = dfe::SepararChaveEmBlocos(chave);
  report::TBarcode& b1 = B(r, "rlbCodigoBarras1");
  report::TBarcode& b2 = B(r, "rlbCodigoBarras2");
  const bool numerica = rtl::StrIsNumber(chave);
  b2.Visible = !numerica;
  if (numerica) {
    b1.Kind = TipoCodigo(chave);
    b1.Caption = chave;
  } else {
    b1.Kind = b2.Kind = report::TBarcode::TKind::Code128B;
    b1.Caption = rtl::UTF8Copy(chave, 1, 22);
    b2.Caption = rtl::UTF8Copy(chave, 23, 22);
  }
  const report::TBarcode& ultimo = numerica ? b1 : b2;
  report::TLabel& desc = L(r, "rllDescricaoProtocolo");
  report::TLabel& prot = L(r, "rllProtocoloNFe");
  desc.Top = ultimo.Top + ultimo.Height + 4;
  desc.Caption = DescricaoProtocolo(n);
  prot.Top = desc.Top + desc.Height + 2;
  prot.Caption = LinhaProtocolo(d, n);
  b.Height = prot.Top + prot.Height + 4;
  (void)topo;
}

std::string NomeFonte(const TRUViNFeDANFeRL& d) {
  switch (d.Fonte().Nome) {
    case nfCourierNew: return "Courier New";
    case nfArial: return "Arial";
    case nfTimesNewRoman: break;
  }
  return "Times New Roman";
}

report::TBarcode::TKind TipoCodigo(const std::string& dados) {
  return !dados.empty() && dados.size() % 2 == 0 && rtl::StrIsNumber(dados)
             ? report::TBarcode::TKind::Code128C
             : report::TBarcode::TKind::Code128B;
}

}  // namespace printing::banded
