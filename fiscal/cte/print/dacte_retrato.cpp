// The DACTE's bands, portrait (A4) and A5: the receipt stub, the header with the access key
// and the protocol, the parties, the cargo, the service value and its taxes, the originating
// documents (detail rows, continued on as many pages as they need), the observations with the
// status banner, the modal data, the reserved notes and the system line.
#include <memory>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_internal.h"
#include "fiscal/cte/print/dacte_rl_class.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte::impressao {

namespace {

constexpr const char* kDeclaracao =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O "
    "PRESENTE CONTRATO DE TRANSPORTE";
constexpr const char* kHoraEmBranco = "__/__/__    __:__";

bool PrimeiraPagina(TBand& b) { return b.Report().PageNumber() == 1; }

struct TParte {
  std::string xNome, CNPJCPF, IE, fone;
  const TEndereco* ender = nullptr;
};

TParte Tomador(const TCTe& c) {
  if (!c.ide.toma4.xNome.empty())
    return {c.ide.toma4.xNome, c.ide.toma4.CNPJCPF, c.ide.toma4.IE, c.ide.toma4.fone, &c.ide.toma4.enderToma};
  switch (c.ide.toma03.Toma) {
    case tmRemetente: return {c.rem.xNome, c.rem.CNPJCPF, c.rem.IE, c.rem.fone, &c.rem.enderReme};
    case tmExpedidor: return {c.exped.xNome, c.exped.CNPJCPF, c.exped.IE, c.exped.fone, &c.exped.enderExped};
    case tmRecebedor: return {c.receb.xNome, c.receb.CNPJCPF, c.receb.IE, c.receb.fone, &c.receb.enderReceb};
    case tmDestinatario: return {c.dest.xNome, c.dest.CNPJCPF, c.dest.IE, c.dest.fone, &c.dest.enderDest};
    default: return {};
  }
}

void BlocoParte(TBand& b, double l, double t, double w, const char* titulo, const TParte& p) {
  Caixa(b, l, t, w, 60).StretchWithBand = false;
  Rotulo(b, l + 2, t + 1, 80, 9, titulo, 7);
  if (p.ender == nullptr) return;
  const TEndereco& e = *p.ender;
  Rotulo(b, l + 80, t + 1, w - 82, 10, p.xNome, 9, true);
  Rotulo(b, l + 2, t + 12, w - 4, 10, "ENDEREÇO " + e.xLgr + ", " + e.nro, 8);
  Rotulo(b, l + 2, t + 21, w - 4, 10, e.xCpl + " - " + e.xBairro, 8);
  Rotulo(b, l + 2, t + 30, w - 4, 10, "MUNICÍPIO " + e.xMun + " - " + e.UF + "   CEP " + dfe::FormatarCEP(e.CEP), 8);
  Rotulo(b, l + 2, t + 39, w - 4, 10, "CNPJ/CPF " + CNPJCPF(p.CNPJCPF) + "   INSCRIÇÃO ESTADUAL " + p.IE, 8);
  Rotulo(b, l + 2, t + 48, w - 4, 10, "PAÍS " + e.xPais + "   FONE " + dfe::FormatarFone(p.fone), 8);
}

std::string Emitente(const TCTe& c, const TRUViCTeDACTeRL& d, bool site) {
  const TEnderEmit& e = c.emit.enderEmit;
  std::string t = e.xLgr + (e.nro == "0" ? "" : ", " + e.nro);
  if (!e.xCpl.empty()) t += "\n" + e.xCpl;
  if (!e.xBairro.empty()) t += "\n" + e.xBairro;
  t += "\nCEP: " + dfe::FormatarCEP(e.CEP) + " - " + e.xMun + " - " + e.UF;
  t += "\nCNPJ: " + dfe::FormatarCNPJ(c.emit.CNPJ);
  t += "\nINSCRIÇÃO ESTADUAL: " + c.emit.IE;
  t += "\nTELEFONE: " + dfe::FormatarFone(e.fone);
  if (site && !rtl::Trim(d.Site).empty()) t += "\nSITE: " + d.Site;
  if (!rtl::Trim(d.Email).empty()) t += "\nE-MAIL: " + d.Email;
  return t;
}

bool Contingencia(const TCTe& c) {
  return c.ide.tpEmis == dfe::teContingencia || c.ide.tpEmis == dfe::teDPEC || c.ide.tpEmis == dfe::teFSDA;
}

bool ComProtocoloFinal(int cStat) { return cStat == 100 || cStat == 101 || cStat == 110; }

// The status banner over the observations; "" for none.
std::string Faixa(const TCTe& c, const TRUViCTeDACTeRL& d) {
  const TProcCTe& p = c.procCTe;
  if (c.ide.tpAmb == dfe::taHomologacao)
    return p.nProt.empty() ? "CT-e NÃO ENVIADO, SEM VALOR FISCAL - HOMOLOGAÇÃO"
                           : "CT-e SEM VALOR FISCAL - AMBIENTE DE HOMOLOGAÇÃO";
  std::string t;
  if (p.cStat <= 0) return p.nProt.empty() ? "CT-e NÃO ENVIADO, SEM VALOR FISCAL" : "";
  if (p.cStat == 101 || d.Cancelada) t = "CT-e CANCELADO";
  if (p.cStat == 110) t = "CT-e DENEGADO";
  if (p.cStat != 100 && p.cStat != 101 && p.cStat != 110) t = p.xMotivo;
  return t;
}

void Recibo(TBand& b, const TCTe& c, bool a5) {
  const double h = b.Height - 4;
  Caixa(b, 0, 0, kLargura, h);
  Memo(b, 3, 2, 520, 20, kDeclaracao, 7, false, false);
  const double y = 24;
  Campo(b, 0, y, 160, h - y, "NOME", "");
  Campo(b, 160, y, 110, h - y, "RG", "");
  Campo(b, 270, y, 120, h - y, "ASSINATURA / CARIMBO", "");
  Campo(b, 390, y, 70, h - y, "CHEGADA DATA/HORA", kHoraEmBranco, 7);
  Campo(b, 460, y, 70, h - y, "SAÍDA DATA/HORA", kHoraEmBranco, 7);
  Rotulo(b, 540, 4, 200, 14, c.ide.modelo == 67 ? "CT-E OS" : "CT-E", 11, true, THAlign::Center);
  Rotulo(b, 540, 20, 200, 14, std::string(a5 ? "No " : "N. ") + NumeroCTe(c.ide.nCT), 11, true, THAlign::Center);
  Rotulo(b, 540, 36, 200, 14, "SÉRIE: " + rtl::IntToStrZero(c.ide.serie, 3), 11, true, THAlign::Center);
}

void Cabecalho(TBand& b, const TCTe& c, TRUViCTeDACTeRL& d, bool a5, const std::string& protocolo) {
  const double h = b.Height - 4;
  Caixa(b, 0, 0, 300, h);
  report::TImage& logo = b.AddImage("imgLogo");
  logo.Left = 4;
  logo.Top = 4;
  logo.Width = 90;
  logo.Height = 60;
  logo.Scaled = true;
  const bool comLogo = dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo);
  if (d.ExpandeLogoMarca && comLogo) {
    logo.Left = 2;
    logo.Top = 3;
    logo.Width = a5 ? 329 : 257;
    logo.Height = a5 ? 110 : 100;
    dfe::TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
  } else {
    const double x = comLogo ? 96 : 4;
    Memo(b, x, 4, 296 - x, 14, c.emit.xNome, 10, true, false);
    Memo(b, x, 20, 296 - x, h - 22, Emitente(c, d, true), 8, false, false);
  }
  const bool os = c.ide.modelo == 67;
  Caixa(b, 300, 0, 442, h);
  Rotulo(b, 304, 2, 200, 16, os ? "DACTE OS" : "DACTE", 13, true);
  Memo(b, 304, 18, 200, 20,
       os ? "Documento Auxiliar do Conhecimento de Transporte Eletrônico para Outros Serviços"
          : "Documento Auxiliar do Conhecimento de Transporte Eletrônico",
       7, false, false);
  Campo(b, 504, 0, 118, 28, "MODAL", dfe::ModalToDescricao(c.ide.modal));
  Campo(b, 300, 40, 44, 26, "MODELO", rtl::IntToStr(c.ide.modelo));
  Campo(b, 344, 40, 40, 26, "SÉRIE", a5 ? rtl::IntToStrZero(c.ide.serie, 3) : rtl::IntToStr(c.ide.serie));
  Campo(b, 384, 40, 80, 26, "NÚMERO", NumeroCTe(c.ide.nCT));
  Campo(b, 464, 40, 40, 26, "FOLHA", "");
  report::TSystemInfo& folha = b.AddSystemInfo("rllFolha");
  folha.Left = 466;
  folha.Top = 50;
  folha.Width = 36;
  folha.Height = 14;
  folha.Font = Fonte(9);
  folha.Format = a5 ? "{page}/{pages}" : "{page}/{pages}";
  Campo(b, 504, 40, 118, 26, "DATA E HORA DE EMISSÃO", DataHora(c.ide.dhEmi));
  const std::string chave = dfe::ChaveSemPrefixo(c.infCTe.Id);
  const bool qr = !rtl::Trim(c.infCTeSupl.qrCodCTe).empty();
  const double larguraChave = qr ? 320 : 419;
  Code128(b, 304, 68, larguraChave, 34, chave);
  Rotulo(b, 304, 104, larguraChave, 9, "Chave de acesso", 7);
  Rotulo(b, 304, 113, larguraChave, 12, dfe::SepararChaveEmBlocos(chave), 9, true, THAlign::Center);
  if (qr) {
    report::TQRCode& q = b.AddQRCode("imgQRCode");
    q.Left = 640;
    q.Top = 40;
    q.Width = 98;
    q.Height = 75;
    q.Data = c.infCTeSupl.qrCodCTe;
  }
  // Protocol area.
  std::string titulo = "N. PROTOCOLO";
  std::string valor;
  std::string chaveContingencia;
  const int cStat = c.procCTe.cStat;
  auto autorizado = [&] {
    if (cStat == 100) titulo = "PROTOCOLO DE AUTORIZAÇÃO DE USO";
    if (cStat == 101) titulo = "PROTOCOLO DE HOMOLOGAÇÃO DE CANCELAMENTO";
    if (cStat == 110) titulo = "PROTOCOLO DE DENEGAÇÃO DE USO";
    valor = !protocolo.empty() ? protocolo
                               : c.procCTe.nProt + "   " + (c.procCTe.dhRecbto == 0 ? "" : DataHora(c.procCTe.dhRecbto));
  };
  switch (c.ide.tpEmis) {
    case dfe::teNormal: case dfe::teSCAN: case dfe::teSVCRS: case dfe::teSVCSP: autorizado(); break;
    case dfe::teContingencia: case dfe::teFSDA: case dfe::teDPEC:
      if (c.ide.tpEmis != dfe::teDPEC && ComProtocoloFinal(cStat)) {
        autorizado();
      } else {
        titulo = "DADOS DO CT-E";
        chaveContingencia = d.RUViCTE() != nullptr ? d.RUViCTE()->GerarChaveContingencia(c) : "";
        valor = dfe::SepararChaveEmBlocos(chaveContingencia);
      }
      break;
    default: break;
  }
  const double yp = 126;
  if (!chaveContingencia.empty()) {
    Code128(b, 304, yp, larguraChave, 26, chaveContingencia);
  } else {
    Memo(b, 304, yp, 436, 22,
         "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz Autorizadora, ou em "
         "http://www.cte.fazenda.gov.br/portal",
         7, false, false);
  }
  Campo(b, 300, yp + 28, 442, 24, titulo, valor, 9, true);
  Campo(b, 0, h - 28, 150, 28, "TIPO DO CT-E", TipoCTeToDescricao(c.ide.tpCTe));
  Campo(b, 150, h - 28, 150, 28, "TIPO DO SERVIÇO", TipoServicoToDescricao(c.ide.tpServ));
  (void)a5;
}

void DadosGerais(TBand& b, const TCTe& c) {
  Campo(b, 0, 0, kLargura, 24, "CFOP - NATUREZA DA OPERAÇÃO", rtl::IntToStrZero(c.ide.CFOP, 4) + " - " + c.ide.natOp);
  Campo(b, 0, 24, kLargura / 2, 24, "ORIGEM DA PRESTAÇÃO",
        c.ide.xMunIni + " - " + c.ide.UFIni + " - " + rtl::IntToStrZero(c.ide.cMunIni, 3));
  Campo(b, kLargura / 2, 24, kLargura / 2, 24, "DESTINO DA PRESTAÇÃO",
        c.ide.xMunFim + " - " + c.ide.UFFim + " - " + rtl::IntToStrZero(c.ide.cMunFim, 3));
  BlocoParte(b, 0, 48, kLargura / 2, "REMETENTE", {c.rem.xNome, c.rem.CNPJCPF, c.rem.IE, c.rem.fone, &c.rem.enderReme});
  BlocoParte(b, kLargura / 2, 48, kLargura / 2, "DESTINATÁRIO",
             {c.dest.xNome, c.dest.CNPJCPF, c.dest.IE, c.dest.fone, &c.dest.enderDest});
  const bool exped = !c.exped.xNome.empty(), receb = !c.receb.xNome.empty();
  BlocoParte(b, 0, 108, kLargura / 2, "EXPEDIDOR",
             exped ? TParte{c.exped.xNome, c.exped.CNPJCPF, c.exped.IE, c.exped.fone, &c.exped.enderExped} : TParte{});
  BlocoParte(b, kLargura / 2, 108, kLargura / 2, "RECEBEDOR",
             receb ? TParte{c.receb.xNome, c.receb.CNPJCPF, c.receb.IE, c.receb.fone, &c.receb.enderReceb} : TParte{});
  BlocoParte(b, 0, 168, kLargura, "TOMADOR DO SERVIÇO", Tomador(c));
}

void DadosOS(TBand& b, const TCTe& c) {
  const bool simp = c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl;
  Campo(b, 0, 0, kLargura / 3, 24, "INÍCIO DA PRESTAÇÃO",
        simp ? c.ide.UFIni : c.ide.xMunIni + " - " + c.ide.UFIni + " - " + rtl::IntToStr(c.ide.cMunIni));
  Campo(b, kLargura / 3, 0, kLargura / 3, 24, "TÉRMINO DA PRESTAÇÃO",
        simp ? c.ide.UFFim : c.ide.xMunFim + " - " + c.ide.UFFim + " - " + rtl::IntToStr(c.ide.cMunFim));
  std::string percurso;
  for (int i = 0; i < c.ide.infPercurso.Count(); ++i)
    percurso += (i ? " - " : "") + c.ide.infPercurso.Items(i).UFPer;
  Campo(b, 2 * kLargura / 3, 0, kLargura / 3, 24, "PERCURSO DO VEÍCULO", percurso);
  BlocoParte(b, 0, 24, kLargura, "TOMADOR DO SERVIÇO",
             {c.toma.xNome, c.toma.CNPJCPF, c.toma.IE, c.toma.fone, &c.toma.enderToma});
}

void Carga(TBand& b, const TCTe& c) {
  const bool simp = c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl;
  const TInfCarga& g = simp ? c.infCarga : c.infCTeNorm.infCarga;
  Campo(b, 0, 0, 300, 24, "PRODUTO PREDOMINANTE", g.proPred);
  Campo(b, 300, 0, 292, 24, "OUTRAS CARACTERÍSTICAS DA CARGA", g.xOutCat);
  Campo(b, 592, 0, 150, 24, "VALOR TOTAL DA MERCADORIA", Moeda(g.vCarga));
  std::string colunas[5];
  for (int i = 0; i < g.infQ.Count(); ++i) {
    const TInfQCollectionItem& q = g.infQ.Items(i);
    const std::string tpMed = rtl::UpperCase(rtl::Trim(q.tpMed));
    const int peso = tpMed == "PESO BRUTO" ? 0 : (tpMed == "PESO BASE DE CALCULO" || tpMed == "PESO BC") ? 1 : 2;
    switch (q.cUnid) {
      case dfe::uM3: colunas[3] += Quantidade(q.qCarga) + "\n"; break;
      case dfe::uKG: colunas[peso] += Quantidade(q.qCarga) + "\n"; break;
      case dfe::uTON: colunas[peso] += Quantidade(q.qCarga * 1000) + "\n"; break;
      default:
        colunas[4] += q.tpMed + ": " + Quantidade(q.qCarga) + " " + dfe::UnidMedToDescricao(q.cUnid) + "\n";
    }
  }
  static const char* kTitulos[5] = {"PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO AFERIDO (Kg)",
                                    "CUBAGEM (M3)", "QTDE. VOLUMES (Unid)"};
  static const double kX[6] = {0, 113, 226, 339, 452, kLargura};
  for (int i = 0; i < 5; ++i) {
    Caixa(b, kX[i], 24, kX[i + 1] - kX[i], 40);
    Rotulo(b, kX[i] + 2, 25, kX[i + 1] - kX[i] - 4, 9, kTitulos[i], 7);
    Memo(b, kX[i] + 2, 35, kX[i + 1] - kX[i] - 4, 28, colunas[i], 8);
  }
}

void Valores(TBand& b, const TCTe& c) {
  const bool simp = c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl;
  Rotulo(b, 0, 0, kLargura, 10, "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", 7, true, THAlign::Center);
  std::string nomes[3], valores[3];
  auto componentes = [&](const TCompCollection& lista) {
    for (int k = 0; k < lista.Count() && k < 12; ++k) {
      nomes[k % 3] += lista.Items(k).xNome + "\n";
      valores[k % 3] += Moeda(lista.Items(k).vComp) + "\n";
    }
  };
  if (simp)
    for (int i = 0; i < c.det.Count(); ++i) componentes(c.det.Items(i).Comp);
  else
    componentes(c.vPrest.Comp);
  for (int i = 0; i < 3; ++i) {
    Caixa(b, i * 185, 11, 185, 56);
    Rotulo(b, i * 185 + 2, 12, 120, 9, "NOME", 7);
    Rotulo(b, i * 185 + 122, 12, 60, 9, "VALOR", 7, false, THAlign::Right);
    Memo(b, i * 185 + 2, 22, 120, 44, nomes[i], 8);
    Memo(b, i * 185 + 122, 22, 60, 44, valores[i], 8).Alignment = THAlign::Right;
  }
  Campo(b, 555, 11, 187, 28, "VALOR TOTAL DO SERVIÇO", Moeda(simp ? c.total.vTPrest : c.vPrest.vTPrest), 10, true);
  Campo(b, 555, 39, 187, 28, "VALOR A RECEBER", Moeda(simp ? c.total.vTRec : c.vPrest.vRec), 10, true);
  Rotulo(b, 0, 68, kLargura, 10, "INFORMAÇÕES RELATIVAS AO IMPOSTO", 7, true, THAlign::Center);
  const TICMS& icms = c.imp.ICMS;
  std::string base, aliq, valor, reducao, st;
  switch (icms.SituTrib) {
    case dfe::cst00: base = Moeda(icms.ICMS00.vBC); aliq = Moeda(icms.ICMS00.pICMS); valor = Moeda(icms.ICMS00.vICMS); break;
    case dfe::cst20:
      base = Moeda(icms.ICMS20.vBC); aliq = Moeda(icms.ICMS20.pICMS); valor = Moeda(icms.ICMS20.vICMS);
      reducao = Moeda(icms.ICMS20.pRedBC);
      break;
    case dfe::cst60:
      base = Moeda(icms.ICMS60.vBCSTRet); aliq = Moeda(icms.ICMS60.pICMSSTRet);
      (c.infCTe.versao < 3 ? st : valor) = Moeda(icms.ICMS60.vICMSSTRet);
      break;
    case dfe::cst90:
      base = Moeda(icms.ICMS90.vBC); aliq = Moeda(icms.ICMS90.pICMS); valor = Moeda(icms.ICMS90.vICMS);
      reducao = Moeda(icms.ICMS90.pRedBC);
      break;
    case dfe::cstICMSOutraUF:
      base = Moeda(icms.ICMSOutraUF.vBCOutraUF); aliq = Moeda(icms.ICMSOutraUF.pICMSOutraUF);
      valor = Moeda(icms.ICMSOutraUF.vICMSOutraUF); reducao = Moeda(icms.ICMSOutraUF.pRedBCOutraUF);
      break;
    default: break;
  }
  Campo(b, 0, 79, 250, 26, "SITUAÇÃO TRIBUTÁRIA", dfe::ICMSCSTToDescricao(icms.SituTrib), 8);
  Campo(b, 250, 79, 110, 26, "BASE DE CÁLCULO", base);
  Campo(b, 360, 79, 90, 26, "ALÍQ. ICMS", aliq);
  Campo(b, 450, 79, 110, 26, "VALOR ICMS", valor);
  Campo(b, 560, 79, 90, 26, "% RED.BC.CALC.", reducao);
  if (c.infCTe.versao < 3) Campo(b, 650, 79, 92, 26, "ICMS ST", st);
  if (c.ide.modelo == 67) {
    const TinfTribFed& f = c.imp.infTribFed;
    Campo(b, 0, 105, 148, 26, "VALOR DO PIS", Moeda(f.vPIS));
    Campo(b, 148, 105, 148, 26, "VALOR COFINS", Moeda(f.vCOFINS));
    Campo(b, 296, 105, 148, 26, "VALOR DO IMPOSTO DE RENDA", Moeda(f.vIR));
    Campo(b, 444, 105, 148, 26, "VALOR DO INSS", Moeda(f.vINSS));
    Campo(b, 592, 105, 150, 26, "VALOR DO CSLL", Moeda(f.vCSLL));
  }
}

std::string Linha(const TDocumento& d) {
  if (d.tipo.empty()) return "";
  return rtl::PadRight(d.tipo, 12) + "  " + d.cnpjcpf + (d.documento.empty() ? "" : "  " + d.documento);
}

void Observacoes(TBand& b, const TCTe& c, TRUViCTeDACTeRL& d) {
  std::string obs = rtl::StringReplace(c.Compl.xObs, "&lt;BR&gt;", "\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
  if (Contingencia(c) && !ComProtocoloFinal(c.procCTe.cStat))
    obs += "\nDACTE em Contingência - Impresso em decorrência de problemas técnicos.";
  if (c.ide.tpEmis == dfe::teDPEC && d.EPECEnviado) obs += "\nEPEC regularmente recebida pela Receita Federal do Brasil";
  const std::string quebra = d.CaractereQuebraDeLinha();
  if (!quebra.empty()) obs = rtl::StringReplace(obs, quebra, "\n", rtl::rfReplaceAll);
  Rotulo(b, 0, 0, kLargura, 10, "OBSERVAÇÕES", 7, true, THAlign::Center);
  Caixa(b, 0, 10, kLargura, 58);
  Memo(b, 3, 12, kLargura - 6, 54, obs, 8);
  const std::string faixa = Faixa(c, d);
  if (!faixa.empty()) {
    report::TLabel& l = Rotulo(b, 0, 26, kLargura, 26, faixa, 18, true, THAlign::Center);
    l.Font.Color = kCinzaFaixa;
  }
}

void Modal(TBand& b, const TCTe& c) {
  switch (c.ide.modal) {
    case dfe::mdRodoviario: {
      const bool simp = c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl;
      const TRodo& r = simp ? c.infModal.rodo : c.infCTeNorm.rodo;
      Rotulo(b, 0, 0, kLargura, 10, "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO", 7, true, THAlign::Center);
      if (c.ide.modelo == 67) {
        Campo(b, 0, 11, 371, 26, "PLACA DO VEÍCULO", c.infCTeNorm.rodoOS.veic.placa);
        Campo(b, 371, 11, 371, 26, "RENAVAM DO VEÍCULO", c.infCTeNorm.rodoOS.veic.RENAVAM);
      } else {
        Campo(b, 0, 11, 200, 26, "RNTRC DA EMPRESA", r.RNTRC);
        Campo(b, 200, 11, 200, 26, "DATA PREVISTA DE ENTREGA", Data(c.Compl.Entrega.comData.dProg));
        Campo(b, 400, 11, 342, 26, "", "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR", 7);
      }
      break;
    }
    case dfe::mdAereo:
      Rotulo(b, 0, 0, kLargura, 10, "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO", 7, true, THAlign::Center);
      Campo(b, 0, 11, 185, 26, "NÚMERO OPERACIONAL", c.infCTeNorm.aereo.nOCA);
      Campo(b, 185, 11, 185, 26, "NÚMERO DA MINUTA", rtl::IntToStrZero(c.infCTeNorm.aereo.nMinu, 10));
      Campo(b, 370, 11, 186, 26, "LOJA OU AGENTE EMISSOR", c.infCTeNorm.aereo.xLAgEmi);
      Campo(b, 556, 11, 186, 26, "RETIRA", c.ide.retira == rtSim ? "SIM" : "NÃO");
      break;
    case dfe::mdAquaviario:
      Rotulo(b, 0, 0, kLargura, 10, "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO", 7, true, THAlign::Center);
      Campo(b, 0, 11, 247, 26, "IDENTIFICAÇÃO DO NAVIO / REBOCADOR", c.infCTeNorm.aquav.xNavio);
      Campo(b, 247, 11, 247, 26, "VR DA B. DE CALC. AFRMM", Moeda(c.infCTeNorm.aquav.vPrest));
      Campo(b, 494, 11, 248, 26, "VLR DO AFRMM", Moeda(c.infCTeNorm.aquav.vAFRMM));
      break;
    default: b.Visible = false; break;
  }
}

void Reservado(TBand& b, const TCTe& c, TRUViCTeDACTeRL& d) {
  std::string emissor, fisco;
  const std::string quebra = d.CaractereQuebraDeLinha();
  auto limpar = [&](std::string t) {
    t = rtl::StringReplace(t, "&lt;BR&gt;", "\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
    return quebra.empty() ? t : rtl::StringReplace(t, quebra, "\n", rtl::rfReplaceAll);
  };
  for (int i = 0; i < c.Compl.ObsCont.Count(); ++i)
    emissor += limpar(c.Compl.ObsCont.Items(i).xCampo + ": " + c.Compl.ObsCont.Items(i).xTexto) + "\n";
  if (!rtl::Trim(c.imp.infAdFisco).empty()) fisco += limpar(c.imp.infAdFisco) + "\n";
  for (int i = 0; i < c.Compl.ObsFisco.Count(); ++i)
    fisco += limpar(c.Compl.ObsFisco.Items(i).xCampo + ": " + c.Compl.ObsFisco.Items(i).xTexto) + "\n";
  Caixa(b, 0, 0, 371, 40);
  Caixa(b, 371, 0, 371, 40);
  Rotulo(b, 2, 1, 360, 9, "USO EXCLUSIVO DO EMISSOR DO CT-E", 7, true);
  Rotulo(b, 373, 1, 360, 9, "RESERVADO AO FISCO", 7, true);
  Memo(b, 2, 11, 366, 28, emissor, 7);
  Memo(b, 373, 11, 366, 28, fisco, 7);
}

}  // namespace

report::TPdfOptions PropriedadesPDF(const TCTe& c, const std::string& prefixo) {
  report::TPdfOptions o;
  const std::string numero = NumeroCTe(c.ide.nCT);
  o.Title = prefixo + numero;
  o.Keywords = "Número:" + numero + "; Data de emissão: " + Data(c.ide.dhEmi) + "; Destinatário: " + c.dest.xNome +
               "; CNPJ: " + c.dest.CNPJCPF;
  o.Author = o.Creator = dfe::kSistemaPadrao;
  return o;
}

void MontarDACTe(report::TReport& r, const TCTe& c, TRUViCTeDACTeRL& d, bool a5, const std::string& protocolo) {
  r.Page = a5 ? report::TPageSetup::A5Landscape() : report::TPageSetup::A4();
  r.Page.MarginLeft = r.Page.MarginRight = r.Page.MarginTop = r.Page.MarginBottom = 7;
  r.ShowProgress = false;
  r.Title = "CT-e: " + NumeroCTe(c.ide.nCT);
  const bool os = c.ide.modelo == 67;
  const bool simp = c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl;
  const bool aereo = c.ide.modal == dfe::mdAereo;

  // The receipt stub: at the top or at the foot of the first page.
  const bool rodape = d.PosCanhoto == TRUViCTeDACTEClass::prRodape;
  const bool comRecibo = !aereo && (c.ide.tpCTe == tcNormal || c.ide.tpCTe == tcComplemento || simp);
  if (comRecibo && (!a5 || !rodape)) {
    TBand& recibo = r.AddBand(rodape ? report::TBandType::PageFooter : report::TBandType::PageHeader, "rlb_01_Recibo");
    recibo.Height = a5 ? 56 : 72;
    recibo.BeforePrint = [](TBand& b, bool& imprimir) { imprimir = PrimeiraPagina(b); };
    Recibo(recibo, c, a5);
  }
  TBand& cab = r.AddBand(report::TBandType::PageHeader, "rlb_02_Cabecalho");
  cab.Height = a5 ? 184 : 184;
  Cabecalho(cab, c, d, a5, protocolo);

  TBand& gerais = r.AddBand(report::TBandType::Title, "rlb_03_DadosDACTe");
  if (os || simp) {
    gerais.Height = 88;
    DadosOS(gerais, c);
  } else {
    gerais.Height = 232;
    DadosGerais(gerais, c);
  }
  if (!os && (c.ide.tpCTe == tcNormal || c.ide.tpCTe == tcSubstituto || simp)) {
    TBand& carga = r.AddBand(report::TBandType::Title, "rlb_04_DadosNotaFiscal");
    carga.Height = 66;
    Carga(carga, c);
  }
  if (os) {
    TBand& servico = r.AddBand(report::TBandType::Title, "rlb_CTeOS_PrestacaoServico");
    servico.Height = 36;
    Campo(servico, 0, 0, kLargura, 34, "INFORMAÇÕES DA PRESTAÇÃO DO SERVIÇO",
          "  " + (c.infCTeNorm.infServico.qCarga == rtl::Currency() ? std::string() : Quantidade(c.infCTeNorm.infServico.qCarga)) +
              std::string(25, ' ') + c.infCTeNorm.infServico.xDescServ);
  }
  TBand& valores = r.AddBand(report::TBandType::Title, "rlb_06_ValorPrestacao");
  valores.Height = os ? 134 : 108;
  Valores(valores, c);

  // The originating documents: a caption on every page that still has some, one detail row
  // per two documents, as many pages as they take.
  auto documentos = std::make_shared<std::vector<TDocumento>>(os ? std::vector<TDocumento>() : DocumentosOriginarios(c));
  const int linhas = static_cast<int>((documentos->size() + 1) / 2);
  auto linhaAtual = std::make_shared<int>(0);
  if (linhas > 0) {
    TBand& titulo = r.AddBand(report::TBandType::ColumnHeader, "rlb_07_HeaderItens");
    titulo.Height = 22;
    Rotulo(titulo, 0, 0, kLargura, 10, "DOCUMENTOS ORIGINÁRIOS", 7, true, THAlign::Center);
    LinhaH(titulo, 0, 20, kLargura);
    const char* t1 = "TP DOC.          CNPJ/CPF EMITENTE / CHAVE          SÉRIE/NRO. DOCUMENTO";
    Rotulo(titulo, 2, 10, 368, 9, t1, 7);
    Rotulo(titulo, 373, 10, 368, 9, t1, 7);
    titulo.BeforePrint = [linhaAtual, linhas](TBand&, bool& imprimir) { imprimir = *linhaAtual < linhas; };
    TBand& linha = r.AddBand(report::TBandType::Detail, "rlb_08_Itens");
    linha.Height = 13;
    report::TLabel& esquerda = Rotulo(linha, 2, 1, 368, 11, "", 8);
    report::TLabel& direita = Rotulo(linha, 373, 1, 368, 11, "", 8);
    LinhaV(linha, 371, 0, 13);
    r.NeedData = [documentos, linhaAtual, linhas, &esquerda, &direita](int registro) {
      if (registro >= linhas) {
        *linhaAtual = linhas;
        return false;
      }
      *linhaAtual = registro;
      const size_t i = static_cast<size_t>(registro) * 2;
      esquerda.Caption = Linha((*documentos)[i]);
      direita.Caption = i + 1 < documentos->size() ? Linha((*documentos)[i + 1]) : "";
      return true;
    };
  } else {
    r.NeedData = [](int) { return false; };
  }

  if (c.ide.tpCTe == tcAnulacao || c.ide.tpCTe == tcSubstituto) {
    TBand& anulado = r.AddBand(report::TBandType::Summary, "rlb_Cte_Anulado_Substituido");
    anulado.Height = 34;
    const std::string palavra = os ? "CT-E OS" : "CT-E";
    const std::string chave = c.ide.tpCTe == tcAnulacao ? c.infCteAnu.chCTe : c.infCTeNorm.infCteSub.chCte;
    Campo(anulado, 0, 0, kLargura / 2, 32,
          "CHAVE  " + palavra + (c.ide.tpCTe == tcAnulacao ? "  ANULADO" : "  SUBSTITUÍDO"),
          dfe::SepararChaveEmBlocos(chave));
    if (c.ide.tpCTe == tcSubstituto)
      Campo(anulado, kLargura / 2, 0, kLargura / 2, 32, "CHAVE  " + palavra + "  DE ANULAÇÃO",
            dfe::SepararChaveEmBlocos(c.infCTeNorm.infCteSub.refCteAnu));
  }
  TBand& obs = r.AddBand(report::TBandType::Summary, "rlb_09_Obs");
  obs.Height = 70;
  Observacoes(obs, c, d);
  TBand& modal = r.AddBand(report::TBandType::Summary, "rlb_10_Modal");
  modal.Height = 40;
  Modal(modal, c);
  TBand& reservado = r.AddBand(report::TBandType::Summary, "rlb_16_DadosExcEmitente");
  reservado.Height = 42;
  Reservado(reservado, c, d);
  TBand& sistema = r.AddBand(report::TBandType::Summary, "rlb_17_Sistema");
  sistema.Height = 14;
  if (d.ImprimirHoraSaida)
    Rotulo(sistema, 0, 2, 400, 10,
           "DATA / HORA DA IMPRESSÃO: " + DataHora(rtl::Now()) + (d.Usuario.empty() ? "" : " - " + d.Usuario), 7);
  if (!d.Sistema.empty()) Rotulo(sistema, 400, 2, 342, 10, d.Sistema, 7, false, THAlign::Right);

  if (!d.MarcadAgua.empty() && rtl::FileExists(d.MarcadAgua)) {
    report::TImage& agua = gerais.AddImage("imgMarcaDagua");
    agua.Left = 0;
    agua.Top = 0;
    agua.Width = kLargura;
    agua.Height = gerais.Height;
    agua.Scaled = true;
    agua.Center = true;
    agua.Picture.LoadFromFile(d.MarcadAgua);
  }
}

}  // namespace cte::impressao
