#include "fiscal/cte/print/dacte_internal.h"

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/cte_configuracoes.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_rl_class.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte::impressao {

// --- Controls -------------------------------------------------------------------------------

report::TFont Fonte(double px, bool negrito) {
  report::TFont f;
  f.Name = "Times";
  f.Size = px * 0.75;
  f.Bold = negrito;
  return f;
}

report::TLabel& Rotulo(TBand& b, double l, double t, double w, double h, const std::string& texto, double px,
                       bool negrito, THAlign al) {
  report::TLabel& r = b.AddLabel("");
  r.Left = l;
  r.Top = t;
  r.Width = w;
  r.Height = h;
  r.Caption = texto;
  r.Font = Fonte(px, negrito);
  r.Alignment = al;
  return r;
}

report::TMemo& Memo(TBand& b, double l, double t, double w, double h, const std::string& texto, double px,
                    bool negrito, bool cresce) {
  report::TMemo& m = b.AddMemo("");
  m.Left = l;
  m.Top = t;
  m.Width = w;
  m.Height = h;
  m.Caption = texto;
  m.Font = Fonte(px, negrito);
  m.AutoStretch = cresce;
  return m;
}

report::TShape& Caixa(TBand& b, double l, double t, double w, double h) {
  report::TShape& s = b.AddShape("");
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = h;
  s.StretchWithBand = true;
  return s;
}

report::TShape& LinhaH(TBand& b, double l, double t, double w) {
  report::TShape& s = b.AddShape("");
  s.Kind = report::TShape::TKind::HorizontalLine;
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = 1;
  return s;
}

report::TShape& LinhaV(TBand& b, double l, double t, double h) {
  report::TShape& s = b.AddShape("");
  s.Kind = report::TShape::TKind::VerticalLine;
  s.Left = l;
  s.Top = t;
  s.Width = 1;
  s.Height = h;
  return s;
}

void Campo(TBand& b, double l, double t, double w, double h, const std::string& titulo, const std::string& valor,
           double pxValor, bool negrito) {
  Caixa(b, l, t, w, h).StretchWithBand = false;
  Rotulo(b, l + 2, t + 1, w - 4, 9, titulo, 7);
  Memo(b, l + 2, t + 10, w - 4, h - 11, valor, pxValor, negrito, false);
}

report::TBarcode& Code128(TBand& b, double l, double t, double w, double h, const std::string& digitos) {
  report::TBarcode& c = b.AddBarcode("");
  c.Kind = digitos.size() % 2 == 0 && rtl::OnlyNumber(digitos) == digitos ? report::TBarcode::TKind::Code128C
                                                                         : report::TBarcode::TKind::Code128B;
  c.Left = l;
  c.Top = t;
  c.Width = w;
  c.Height = h;
  c.Margin = 8;
  c.Caption = digitos;
  return c;
}

// --- Texts ----------------------------------------------------------------------------------

std::string Moeda(rtl::Currency v) { return dfe::FormatarNumero(",0.00", v.ToDouble()); }
std::string Quantidade(rtl::Currency v) { return dfe::FormatarNumero(",0.0000", v.ToDouble()); }
std::string NumeroCTe(int n) { return dfe::FormatarNumero("000,000,000", n); }

std::string DataHora(rtl::TDateTime v) {
  return v == 0 ? "" : rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", v, rtl::TFormatSettings::Brazil());
}

std::string Data(rtl::TDateTime v) {
  return v == 0 ? "" : rtl::FormatDateTime("dd/mm/yyyy", v, rtl::TFormatSettings::Brazil());
}

std::string CNPJCPF(const std::string& documento) { return dfe::FormatarCNPJouCPF(documento); }

std::string DecimalSimples(rtl::Currency v) {
  const int64_t raw = v.Raw();
  const uint64_t abs = raw < 0 ? static_cast<uint64_t>(-(raw + 1)) + 1 : static_cast<uint64_t>(raw);
  std::string t = (raw < 0 ? "-" : "") + std::to_string(abs / 10000);
  std::string casas = std::to_string(10000 + abs % 10000).substr(1);
  while (!casas.empty() && casas.back() == '0') casas.pop_back();
  return casas.empty() ? t : t + "," + casas;
}

std::string LinhaSistema(const TRUViCTeDACTeRL& d) {
  std::string s = rtl::Trim(d.Sistema);
  if (!d.Usuario.empty()) s = s.empty() ? d.Usuario : s + " - " + d.Usuario;
  return s;
}

// --- Shared readings of the CT-e --------------------------------------------------------------

bool Simplificado(const TCTe& c) { return c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl; }

bool Contingencia(const TCTe& c) {
  return c.ide.tpEmis == dfe::teContingencia || c.ide.tpEmis == dfe::teDPEC || c.ide.tpEmis == dfe::teFSDA;
}

bool ComProtocoloFinal(int cStat) { return cStat == 100 || cStat == 101 || cStat == 110; }

TParte Remetente(const TCTe& c) { return {c.rem.xNome, c.rem.CNPJCPF, c.rem.IE, c.rem.fone, &c.rem.enderReme}; }
TParte Destinatario(const TCTe& c) { return {c.dest.xNome, c.dest.CNPJCPF, c.dest.IE, c.dest.fone, &c.dest.enderDest}; }
TParte Expedidor(const TCTe& c) {
  return {c.exped.xNome, c.exped.CNPJCPF, c.exped.IE, c.exped.fone, &c.exped.enderExped};
}
TParte Recebedor(const TCTe& c) {
  return {c.receb.xNome, c.receb.CNPJCPF, c.receb.IE, c.receb.fone, &c.receb.enderReceb};
}

TParte Tomador(const TCTe& c) {
  if (!c.ide.toma4.xNome.empty())
    return {c.ide.toma4.xNome, c.ide.toma4.CNPJCPF, c.ide.toma4.IE, c.ide.toma4.fone, &c.ide.toma4.enderToma};
  switch (c.ide.toma03.Toma) {
    case tmRemetente: return Remetente(c);
    case tmExpedidor: return Expedidor(c);
    case tmRecebedor: return Recebedor(c);
    case tmDestinatario: return Destinatario(c);
    default: return {};
  }
}

std::string DadosEmitente(const TCTe& c, const TRUViCTeDACTeRL& d, bool email) {
  const TEnderEmit& e = c.emit.enderEmit;
  std::string t = e.xLgr + (e.nro == "0" ? "" : ", " + e.nro);
  if (!e.xCpl.empty()) t += "\n" + e.xCpl;
  if (!e.xBairro.empty()) t += "\n" + e.xBairro;
  t += "\nCEP: " + dfe::FormatarCEP(e.CEP) + " - " + e.xMun + " - " + e.UF;
  t += "\nCNPJ: " + dfe::FormatarCNPJ(c.emit.CNPJ);
  t += "\nINSCRIÇÃO ESTADUAL: " + c.emit.IE;
  t += "\nTELEFONE: " + dfe::FormatarFone(e.fone);
  if (!rtl::Trim(d.Site).empty()) t += "\nSITE: " + d.Site;
  if (email && !rtl::Trim(d.Email).empty()) t += "\nE-MAIL: " + d.Email;
  return t;
}

std::array<std::string, 5> ColunasCarga(const TInfCarga& g, bool a5) {
  std::array<std::string, 5> colunas;
  for (int i = 0; i < g.infQ.Count(); ++i) {
    const TInfQCollectionItem& q = g.infQ.Items(i);
    const std::string tpMed = rtl::UpperCase(rtl::Trim(q.tpMed));
    const size_t peso = tpMed == "PESO BRUTO" ? 0 : (tpMed == "PESO BASE DE CALCULO" || tpMed == "PESO BC") ? 1 : 2;
    switch (q.cUnid) {
      case dfe::uM3: colunas[3] += Quantidade(q.qCarga) + "\n"; break;
      case dfe::uKG: colunas[peso] += Quantidade(q.qCarga) + "\n"; break;
      case dfe::uTON: colunas[peso] += Quantidade(q.qCarga * 1000) + "\n"; break;
      default:
        colunas[4] += q.tpMed + (a5 ? "\n" : ": ") + Quantidade(q.qCarga) + " " + dfe::UnidMedToDescricao(q.cUnid) + "\n";
    }
  }
  return colunas;
}

TValoresICMS ValoresICMS(const TCTe& c) {
  const TICMS& icms = c.imp.ICMS;
  TValoresICMS v;
  switch (icms.SituTrib) {
    case dfe::cst00:
      v = {Moeda(icms.ICMS00.vBC), Moeda(icms.ICMS00.pICMS), Moeda(icms.ICMS00.vICMS), "", ""};
      break;
    case dfe::cst20:
      v = {Moeda(icms.ICMS20.vBC), Moeda(icms.ICMS20.pICMS), Moeda(icms.ICMS20.vICMS), Moeda(icms.ICMS20.pRedBC), ""};
      break;
    case dfe::cst60:
      v.base = Moeda(icms.ICMS60.vBCSTRet);
      v.aliquota = Moeda(icms.ICMS60.pICMSSTRet);
      (c.infCTe.versao < 3 ? v.st : v.valor) = Moeda(icms.ICMS60.vICMSSTRet);
      break;
    case dfe::cst90:
      v = {Moeda(icms.ICMS90.vBC), Moeda(icms.ICMS90.pICMS), Moeda(icms.ICMS90.vICMS), Moeda(icms.ICMS90.pRedBC), ""};
      break;
    case dfe::cstICMSOutraUF:
      v = {Moeda(icms.ICMSOutraUF.vBCOutraUF), Moeda(icms.ICMSOutraUF.pICMSOutraUF),
           Moeda(icms.ICMSOutraUF.vICMSOutraUF), Moeda(icms.ICMSOutraUF.pRedBCOutraUF), ""};
      break;
    default: break;
  }
  return v;
}

std::string ResumoCanhoto(const TCTe& c, const TRUViCTeDACTeRL& d) {
  return "EMIT: " + c.emit.xNome + " - EMISSÃO: " + Data(c.ide.dhEmi) + "  -  TOMADOR: " + Tomador(c).xNome +
         " - VALOR A RECEBER: R$ " + d.FormatarValorUnitario(c.vPrest.vRec.ToDouble());
}

bool LogoEmitente(TBand& b, TRUViCTeDACTeRL& d, double w, double h, double larguraExpandida, double alturaExpandida,
                  bool& expandido) {
  report::TImage& logo = b.AddImage("imgLogo");
  logo.Left = 4;
  logo.Top = 4;
  logo.Width = w;
  logo.Height = h;
  logo.Scaled = true;
  const bool comLogo = dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo);
  expandido = d.ExpandeLogoMarca && comLogo;
  if (expandido) {
    logo.Left = 2;
    logo.Top = 3;
    logo.Width = larguraExpandida;
    logo.Height = alturaExpandida;
    dfe::TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
  }
  return comLogo;
}

TProtocolo ProtocoloCabecalho(const TCTe& c, TRUViCTeDACTeRL& d, const std::string& sobreposto, bool a5) {
  TProtocolo p;
  p.titulo = a5 ? "N° PROTOCOLO" : "N. PROTOCOLO";
  const int cStat = c.procCTe.cStat;
  auto autorizado = [&] {
    if (cStat == 100) p.titulo = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    if (cStat == 101) p.titulo = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
    if (cStat == 110) p.titulo = "PROTOCOLO DE DENEGAÇÃO DE USO";
    p.valor = !sobreposto.empty()
                  ? sobreposto
                  : c.procCTe.nProt + "   " + (c.procCTe.dhRecbto == 0 ? "" : DataHora(c.procCTe.dhRecbto));
  };
  switch (c.ide.tpEmis) {
    // The state's contingency authorities answer as the state's own.
    case dfe::teNormal: case dfe::teSCAN: case dfe::teSVCRS: case dfe::teSVCSP: autorizado(); break;
    case dfe::teDPEC:
      if (a5) {
        p.titulo = "NÚMERO DE REGISTRO DPEC";
        p.valor = sobreposto;
        break;
      }
      [[fallthrough]];
    case dfe::teContingencia: case dfe::teFSDA:
      if (c.ide.tpEmis != dfe::teDPEC && ComProtocoloFinal(cStat)) {
        autorizado();
      } else {
        p.titulo = "DADOS DO CT-E";
        p.chaveContingencia = d.RUViCTE() != nullptr ? d.RUViCTE()->GerarChaveContingencia(c) : "";
        p.valor = dfe::SepararChaveEmBlocos(p.chaveContingencia);
      }
      break;
    default: break;
  }
  return p;
}

const TPeriCollectionItem* Perigoso(const TCTe& c, int i, int& total) {
  const TPeriCollection& lista = c.infCTeNorm.peri.Count() > 0 ? c.infCTeNorm.peri : c.infCTeNorm.aereo.peri;
  total = lista.Count();
  return i < total ? &lista.Items(i) : nullptr;
}

// --- Bands both forms draw --------------------------------------------------------------------

namespace {

// A column of a list band: its title in a box and one line per item below.
void ColunaInternal(TBand& b, double l, double t, double w, double h, const std::string& titulo, const std::string& linhas) {
  Caixa(b, l, t, w, h);
  Rotulo(b, l + 2, t + 1, w - 4, 9, titulo, 7);
  Memo(b, l + 2, t + 10, w - 4, h - 11, linhas, 8);
}

std::string Juntar(const std::vector<std::string>& linhas) {
  std::string t;
  for (const std::string& l : linhas) t += (t.empty() ? "" : "\n") + l;
  return t;
}

}  // namespace

void BandaLotacao(TBand& b, const TCTe& c) {
  const TRodo& r = c.infCTeNorm.rodo;
  b.Height = 88;
  std::vector<std::string> tipo, placa, uf, rntrc, forn, compra, resp;
  for (int i = 0; i < r.veic.Count(); ++i) {
    const TVeicCollectionItem& v = r.veic.Items(i);
    tipo.push_back(v.tpVeic == tvTracao ? "Tração" : "Reboque");
    placa.push_back(v.placa);
    uf.push_back(v.UF);
    rntrc.push_back(v.Prop.RNTRC);
  }
  for (int i = 0; i < r.valePed.Count(); ++i) {
    const TValePedCollectionItem& v = r.valePed.Items(i);
    forn.push_back(dfe::FormatarCNPJ(v.CNPJForn));
    compra.push_back(v.nCompra);
    resp.push_back(dfe::FormatarCNPJ(v.CNPJPg));
  }
  Rotulo(b, 0, 0, 371, 10, "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", 7, true, THAlign::Center);
  Rotulo(b, 371, 0, 371, 10, "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO", 7, true, THAlign::Center);
  ColunaInternal(b, 0, 10, 80, 52, "TIPO", Juntar(tipo));
  ColunaInternal(b, 80, 10, 100, 52, "PLACA", Juntar(placa));
  ColunaInternal(b, 180, 10, 40, 52, "UF", Juntar(uf));
  ColunaInternal(b, 220, 10, 151, 52, "RNTRC", Juntar(rntrc));
  ColunaInternal(b, 371, 10, 130, 52, "CNPJ FORNECEDOR", Juntar(forn));
  ColunaInternal(b, 501, 10, 111, 52, "NÚMERO COMPROVANTE", Juntar(compra));
  ColunaInternal(b, 612, 10, 130, 52, "CNPJ RESPONSÁVEL", Juntar(resp));
  const TMotoCollectionItem* moto = r.moto.Count() > 0 ? &r.moto.Items(0) : nullptr;
  Campo(b, 0, 62, 260, 24, "NOME DO MOTORISTA", moto ? moto->xNome : "");
  Campo(b, 260, 62, 111, 24, "CPF DO MOTORISTA", moto ? dfe::FormatarCPF(moto->CPF) : "");
  std::string lacres;
  for (int i = 0; i < r.lacRodo.Count(); ++i) lacres += r.lacRodo.Items(i).nLacre + "/";
  Campo(b, 371, 62, 371, 24, "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO", lacres);
}

void BandaAereo(TBand& b, const TCTe& c) {
  const TAereo& a = c.infCTeNorm.aereo;
  b.Height = 97;
  Rotulo(b, 0, 0, kLargura, 10, "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", 7, true, THAlign::Center);
  Campo(b, 0, 11, 371, 26, "CARACTERISTICAS ADICIONAIS DO SERVIÇO", c.Compl.xCaracSer);
  Campo(b, 371, 11, 371, 26, "CARACTERISTICAS ADICIONAIS DO TRANSPORTE", c.Compl.xCaracAd);
  Campo(b, 0, 37, 150, 31, "NÚMERO OPERACIONAL", a.nOCA);
  Caixa(b, 150, 37, 296, 31).StretchWithBand = false;
  Rotulo(b, 152, 38, 292, 9, "DADOS DA TARIFA", 7);
  Campo(b, 150, 46, 90, 22, "TRECHO", "");
  Campo(b, 240, 46, 40, 22, "CL", a.tarifa.CL);
  Campo(b, 280, 46, 76, 22, "CÓDIGO", a.tarifa.cTar);
  Campo(b, 356, 46, 90, 22, "VALOR", Moeda(a.tarifa.vTar));
  Campo(b, 446, 37, 148, 31, "CONTA CORRENTE", a.IdT);
  Campo(b, 594, 37, 148, 31, "NÚMERO DA MINUTA", rtl::IntToStrZero(a.nMinu, 10));
  Campo(b, 0, 68, 250, 26, "LOJA OU AGENTE EMISSOR", a.xLAgEmi);
  Campo(b, 250, 68, 80, 26, "RETIRA", c.ide.retira == rtSim ? "SIM" : "NÃO");
  Campo(b, 330, 68, 412, 26, "DADOS RELATIVOS A RETIRADA DA CARGA", c.ide.xDetRetira);
}

void BandaAquaviario(TBand& b, const TCTe& c) {
  const TAquav& a = c.infCTeNorm.aquav;
  static const char* kDirecao[] = {"NORTE", "LESTE", "SUL", "OESTE"};
  b.Height = 92;
  Rotulo(b, 0, 0, kLargura, 10, "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", 7, true, THAlign::Center);
  Campo(b, 0, 11, 247, 26, "PORTO DE EMBARQUE", a.prtEmb);
  Campo(b, 247, 11, 247, 26, "PORTO DE DESTINO", a.prtDest);
  Campo(b, 494, 11, 248, 26, "IDENTIFICAÇÃO DO NAVIO / REBOCADOR", a.xNavio);
  Campo(b, 0, 37, 185, 26, "VR DA B. DE CALC. AFRMM", Moeda(a.vPrest));
  Campo(b, 185, 37, 185, 26, "VLR DO AFRMM", Moeda(a.vAFRMM));
  Campo(b, 370, 37, 186, 26, "TIPO DE NAVEGAÇÃO", a.tpNav == dfe::tnCabotagem ? "CABOTAGEM" : "INTERIOR");
  Campo(b, 556, 37, 186, 26, "DIREÇÃO", kDirecao[static_cast<size_t>(a.direc) % 4]);
  std::string balsas, conteineres;
  for (int i = 0; i < a.balsa.Count(); ++i) balsas += (i ? "/" : "") + a.balsa.Items(i).xBalsa;
  for (int i = 0; i < a.detCont.Count(); ++i) conteineres += (i ? "/" : "") + a.detCont.Items(i).nCont;
  Campo(b, 0, 63, 371, 26, "IDENTIFICAÇÃO DA(S) BALSA(S)", balsas);
  Campo(b, 371, 63, 371, 26, "IDENTIFICAÇÃO DOS CONTEINERS", conteineres);
}

void BandaPerigosos(TBand& b, const TCTe& c) {
  std::vector<std::string> onu, nome, classe, grupo, qtde;
  int total = 0;
  for (int i = 0; const TPeriCollectionItem* p = Perigoso(c, i, total); ++i) {
    onu.push_back(p->nONU);
    nome.push_back(p->xNomeAE);
    classe.push_back(p->xClaRisco);
    grupo.push_back(p->grEmb);
    qtde.push_back(p->qTotProd);
  }
  b.Height = 40;
  Rotulo(b, 0, 0, kLargura, 10, "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS", 7, true, THAlign::Center);
  ColunaInternal(b, 0, 10, 80, 28, "NRO. ONU", Juntar(onu));
  ColunaInternal(b, 80, 10, 250, 28, "NOME APROPRIADO", Juntar(nome));
  ColunaInternal(b, 330, 10, 190, 28, "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO", Juntar(classe));
  ColunaInternal(b, 520, 10, 100, 28, "GRUPO DE EMBALAGEM", Juntar(grupo));
  ColunaInternal(b, 620, 10, 122, 28, "QTDE TOTAL PRODUTO", Juntar(qtde));
}

void BandaComplemento(TBand& b, const TCTe& c) {
  std::vector<std::string> colunas[2];
  if (c.infCTe.versao <= 3) {
    colunas[0].push_back(c.infCteComp.chave);
  } else {
    for (int i = 0; i < c.infCteComp10.Count(); ++i) colunas[i % 2].push_back(c.infCteComp10.Items(i).chCTe);
  }
  b.Height = 40;
  Rotulo(b, 0, 0, kLargura, 10, "CT-e COMPLEMENTADO", 7, true, THAlign::Center);
  ColunaInternal(b, 0, 10, 371, 28, "CHAVE DO CT-E COMPLEMENTADO", Juntar(colunas[0]));
  ColunaInternal(b, 371, 10, 371, 28, "CHAVE DO CT-E COMPLEMENTADO", Juntar(colunas[1]));
}

// --- Originating documents ------------------------------------------------------------------

namespace {

std::string NumeroDaChave(const std::string& chave) { return chave.size() >= 34 ? chave.substr(25, 9) : ""; }

std::string TipoAnterior(TpcteTipoDocumentoAnterior t) {
  static const char* kTipos[] = {"CTRC", "CTAC", "ACT", "NF M7", "NF M27", "CAN", "CTMC", "ATRE",
                                 "DTA",  "CAI",  "CCPI", "CA", "TIF",   "BL",  "Outros"};
  const auto i = static_cast<size_t>(t);
  return i < sizeof kTipos / sizeof *kTipos ? kTipos[i] : "Outros";
}

}  // namespace

std::vector<TDocumento> DocumentosOriginarios(const TCTe& c, bool a5) {
  std::vector<TDocumento> d;
  const TInfDoc& inf = c.infCTeNorm.infDoc;
  const std::string remetente = CNPJCPF(c.rem.CNPJCPF);
  const bool simplificado = c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl;
  for (int i = 0; i < inf.infNF.Count(); ++i)
    d.push_back({"NF", remetente, inf.infNF.Items(i).serie + "-" + inf.infNF.Items(i).nDoc});
  for (int i = 0; i < inf.infDCe.Count(); ++i) {
    const std::string& k = inf.infDCe.Items(i).chave;
    d.push_back({"DC-E " + NumeroDaChave(k), dfe::SepararChaveEmBlocos(k), ""});
  }
  auto nfe = [&](const std::string& k) { d.push_back({"NF-E " + NumeroDaChave(k), dfe::SepararChaveEmBlocos(k), ""}); };
  for (int i = 0; i < inf.infNFe.Count(); ++i) nfe(inf.infNFe.Items(i).chave);
  if (simplificado)
    for (int i = 0; i < c.det.Count(); ++i)
      for (int j = 0; j < c.det.Items(i).infNFe.Count(); ++j) nfe(c.det.Items(i).infNFe.Items(j).chave);
  for (int i = 0; i < inf.infOutros.Count(); ++i) {
    const TInfOutrosCollectionItem& o = inf.infOutros.Items(i);
    switch (o.tpDoc) {
      case tdDeclaracao: d.push_back({"DECLAR", remetente, (a5 ? "Declaração Doc.: " : "N. Doc.: ") + o.nDoc}); break;
      case tdDutoviario: d.push_back({"DUTO", remetente, "Dutoviário Doc.: " + o.nDoc}); break;
      case tdCFeSAT: d.push_back({"CF-e SAT ", remetente, "CF-e SAT.: " + o.nDoc}); break;
      case tdNFCe: {
        const std::string k = rtl::Trim(o.descOutros);
        d.push_back({"NFC-E " + NumeroDaChave(k), dfe::SepararChaveEmBlocos(k), ""});
        break;
      }
      default:
        d.push_back({"Outros", remetente, rtl::Trim(o.descOutros).substr(0, a5 ? 20 : 25) + " Doc.: " + o.nDoc});
    }
  }
  for (int i = 0; i < c.infCTeNorm.docAnt.emiDocAnt.Count(); ++i) {
    const TEmiDocAntCollectionItem& e = c.infCTeNorm.docAnt.emiDocAnt.Items(i);
    for (int j = 0; j < e.idDocAnt.Count(); ++j)
      for (int k = 0; k < e.idDocAnt.Items(j).idDocAntPap.Count(); ++k) {
        const TIdDocAntPapCollectionItem& p = e.idDocAnt.Items(j).idDocAntPap.Items(k);
        d.push_back({TipoAnterior(p.tpDoc), CNPJCPF(e.CNPJCPF), p.serie + "-" + p.nDoc});
      }
    for (int j = 0; j < e.idDocAnt.Count(); ++j)
      for (int k = 0; k < e.idDocAnt.Items(j).idDocAntEle.Count(); ++k) {
        const TIdDocAntEleCollectionItem& el = e.idDocAnt.Items(j).idDocAntEle.Items(k);
        d.push_back({"CT-E", dfe::SepararChaveEmBlocos(c.infCTe.versao < 3 ? el.chave : el.chCTe), ""});
      }
  }
  for (int i = 0; i < c.infCTeNorm.infServVinc.infCTeMultimodal.Count(); ++i)
    d.push_back({"CT-E", dfe::SepararChaveEmBlocos(c.infCTeNorm.infServVinc.infCTeMultimodal.Items(i).chCTeMultimodal),
                 ""});
  return d;
}

void AplicarEscalaRelatorio(report::TReport& r, const TRUViCTeDACTeRL& d) {
  if (!d.AlterarEscalaPadrao) return;
  report::Reescalar(r, d.NovaEscala / 96.0);
}

}  // namespace cte::impressao
