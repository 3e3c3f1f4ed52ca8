// The portrait DACTE's bands: the receipt stubs (standard, with bar code, air), the header with
// the access key and the protocol, the parties, the cargo, the complemented CT-e, dangerous
// goods, the service value and its taxes, the originating documents (detail rows, continued on
// as many pages as they need), the annulled or substituted CT-e, the cargo flow, the
// observations with the status banner, new vehicles, travel insurance, the modal bands, the
// reserved notes and the system line.
#include <algorithm>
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


void Declaracao(TBand& b, double l, double t, double w) { Memo(b, l, t, w, 20, kDeclaracao, 7, false, false); }

// The stub with the access key's bar code: 65 high, 85 with the summary line.
void ReciboBarra(TBand& b, const TCTe& c, const TRUViCTeDACTeRL& d) {
  const bool resumo = d.ExibeResumoCanhoto;
  b.Height = resumo ? 85 : 65;
  const double regua = resumo ? 36 : 20;
  const double h = b.Height - 4;
  Caixa(b, 0, 0, kLargura, h);
  Declaracao(b, 3, 1, 440);
  if (resumo) Rotulo(b, 3, 16, 440, 10, ResumoCanhoto(c, d), 7);
  LinhaH(b, 0, regua, kLargura);
  LinhaV(b, 447, 0, h);
  Campo(b, 0, regua, 150, h - regua, "DATA DE RECEBIMENTO", "");
  Campo(b, 150, regua, 297, h - regua, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", "");
  const double linha = static_cast<int>(regua / 2) - 5;
  Rotulo(b, 450, linha, 40, 12, "CT-e", 9);
  Rotulo(b, 490, linha, 110, 12, NumeroCTe(c.ide.nCT), 10, true);
  Rotulo(b, 600, linha, 140, 12, "SÉRIE: " + rtl::IntToStr(c.ide.serie), 9);
  Code128(b, 454, regua + 2, kLargura - 458, std::min(34.0, h - regua - 4), dfe::ChaveSemPrefixo(c.infCTe.Id));
}

constexpr const char* kAvisoAereo =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos 193, 241, "
    "244, 262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. O Expedidor / "
    "Remetente aceita como corretas todas as especificações impressas, manuscritas, datilografadas ou carimbadas "
    "neste conhecimento, certificando que os artigos perigosos descritos pela regulamentação da I.C.A.O. foram "
    "devidamente informados e acondicionados para transporte Aéreo.";

}  // namespace

// The standard stub: declaration, signature and time boxes, the CT-e's number and series.
void Recibo(TBand& b, const TCTe& c, const TRUViCTeDACTeRL& d, bool a5) {
  const double h = b.Height - 4;
  Caixa(b, 0, 0, kLargura, h);
  Declaracao(b, 3, 2, 520);
  const double y = 24;
  Campo(b, 0, y, 160, h - y, "NOME", "");
  Campo(b, 160, y, 110, h - y, "RG", "");
  Campo(b, 270, y, 120, h - y, "ASSINATURA / CARIMBO", "");
  Campo(b, 390, y, 70, h - y, "CHEGADA DATA/HORA", kHoraEmBranco, 7);
  Campo(b, 460, y, 70, h - y, "SAÍDA DATA/HORA", kHoraEmBranco, 7);
  // Kind, number and series in three lines that share the stub's height.
  const double passo = (h - 4) / 3, px = std::min(11.0, passo - 3);
  Rotulo(b, 540, 2, 200, passo, c.ide.modelo == 67 ? "CT-E OS" : "CT-E", px, true, THAlign::Center);
  Rotulo(b, 540, 2 + passo, 200, passo, (a5 ? "No " : "N. ") + NumeroCTe(c.ide.nCT), px, true, THAlign::Center);
  Rotulo(b, 540, 2 + 2 * passo, 200, passo,
         "SÉRIE: " + (a5 ? rtl::IntToStrZero(c.ide.serie, 3) : rtl::IntToStr(c.ide.serie)), px, true, THAlign::Center);
  if (d.ExibeResumoCanhoto) Rotulo(b, 3, h - 10, 530, 9, ResumoCanhoto(c, d), 7);
}

// The air stub: the declaration, the aeronautics notice and two signature blocks.
void ReciboAereo(TBand& b, double altura) {
  b.Height = altura;
  const double h = altura - 4;
  Caixa(b, 0, 0, kLargura, h);
  Declaracao(b, 3, 2, kLargura - 6);
  Memo(b, 3, 20, kLargura - 6, 40, kAvisoAereo, 7, false, false);
  const double y = 62, alto = h - y;
  for (int i = 0; i < 2; ++i) {
    const double l = i * kLargura / 2, w = kLargura / 2;
    Caixa(b, l, y, w, alto).StretchWithBand = false;
    Rotulo(b, l + 2, y + 1, w - 4, 9, i == 0 ? "EXPEDIDOR / REMETENTE" : "DESTINATÁRIO / RECEBEDOR", 7, true);
    const double meio = (alto - 10) / 2;
    Campo(b, l, y + 10, w * 0.6, meio, "NOME", "");
    Campo(b, l + w * 0.6, y + 10, w * 0.4, meio, "RG", "");
    Campo(b, l, y + 10 + meio, w * 0.4, meio, "DATA / HORA", "");
    Campo(b, l + w * 0.4, y + 10 + meio, w * 0.6, meio, "ASSINATURA", "");
  }
}

namespace {

void Cabecalho(TBand& b, const TCTe& c, TRUViCTeDACTeRL& d, const std::string& protocolo) {
  const double h = b.Height - 4;
  Caixa(b, 0, 0, 300, h);
  bool expandido = false;
  const bool comLogo = LogoEmitente(b, d, 90, 60, 257, 100, expandido);
  if (!expandido) {
    const double x = comLogo ? 96 : 4;
    Memo(b, x, 4, 296 - x, 14, c.emit.xNome, 10, true, false);
    Memo(b, x, 20, 296 - x, h - 22, DadosEmitente(c, d, true), 8, false, false);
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
  Campo(b, 344, 40, 40, 26, "SÉRIE", rtl::IntToStr(c.ide.serie));
  Campo(b, 384, 40, 80, 26, "NÚMERO", NumeroCTe(c.ide.nCT));
  Campo(b, 464, 40, 40, 26, "FOLHA", "");
  report::TSystemInfo& folha = b.AddSystemInfo("rllFolha");
  folha.Left = 466;
  folha.Top = 50;
  folha.Width = 36;
  folha.Height = 14;
  folha.Font = Fonte(9);
  folha.Format = "{page}/{pages}";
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
  const TProtocolo p = ProtocoloCabecalho(c, d, protocolo, false);
  const std::string& chaveContingencia = p.chaveContingencia;
  const double yp = 126;
  if (!chaveContingencia.empty()) {
    Code128(b, 304, yp, larguraChave, 26, chaveContingencia);
  } else {
    Memo(b, 304, yp, 436, 22,
         "Consulta de autenticidade no portal nacional do CT-e, no site da Sefaz Autorizadora, ou em "
         "http://www.cte.fazenda.gov.br/portal",
         7, false, false);
  }
  Campo(b, 300, yp + 28, 442, 24, p.titulo, p.valor, 9, true);
  Campo(b, 0, h - 28, 150, 28, "TIPO DO CT-E", TipoCTeToDescricao(c.ide.tpCTe));
  Campo(b, 150, h - 28, 150, 28, "TIPO DO SERVIÇO", TipoServicoToDescricao(c.ide.tpServ));
}

void DadosGerais(TBand& b, const TCTe& c) {
  Campo(b, 0, 0, kLargura, 24, "CFOP - NATUREZA DA OPERAÇÃO", rtl::IntToStrZero(c.ide.CFOP, 4) + " - " + c.ide.natOp);
  Campo(b, 0, 24, kLargura / 2, 24, "ORIGEM DA PRESTAÇÃO",
        c.ide.xMunIni + " - " + c.ide.UFIni + " - " + rtl::IntToStrZero(c.ide.cMunIni, 3));
  Campo(b, kLargura / 2, 24, kLargura / 2, 24, "DESTINO DA PRESTAÇÃO",
        c.ide.xMunFim + " - " + c.ide.UFFim + " - " + rtl::IntToStrZero(c.ide.cMunFim, 3));
  BlocoParte(b, 0, 48, kLargura / 2, "REMETENTE", Remetente(c));
  BlocoParte(b, kLargura / 2, 48, kLargura / 2, "DESTINATÁRIO", Destinatario(c));
  BlocoParte(b, 0, 108, kLargura / 2, "EXPEDIDOR", c.exped.xNome.empty() ? TParte{} : Expedidor(c));
  BlocoParte(b, kLargura / 2, 108, kLargura / 2, "RECEBEDOR", c.receb.xNome.empty() ? TParte{} : Recebedor(c));
  BlocoParte(b, 0, 168, kLargura, "TOMADOR DO SERVIÇO", Tomador(c));
}

void DadosOS(TBand& b, const TCTe& c) {
  const bool simp = Simplificado(c);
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
  const TInfCarga& g = Simplificado(c) ? c.infCarga : c.infCTeNorm.infCarga;
  Campo(b, 0, 0, 300, 24, "PRODUTO PREDOMINANTE", g.proPred);
  Campo(b, 300, 0, 292, 24, "OUTRAS CARACTERÍSTICAS DA CARGA", g.xOutCat);
  Campo(b, 592, 0, 150, 24, "VALOR TOTAL DA MERCADORIA", Moeda(g.vCarga));
  const std::array<std::string, 5> colunas = ColunasCarga(g, false);
  static const char* kTitulos[5] = {"PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO AFERIDO (Kg)",
                                    "CUBAGEM (M3)", "QTDE. VOLUMES (Unid)"};
  static const double kX[6] = {0, 113, 226, 339, 452, kLargura};
  for (size_t i = 0; i < 5; ++i) {
    Caixa(b, kX[i], 24, kX[i + 1] - kX[i], 40);
    Rotulo(b, kX[i] + 2, 25, kX[i + 1] - kX[i] - 4, 9, kTitulos[i], 7);
    Memo(b, kX[i] + 2, 35, kX[i + 1] - kX[i] - 4, 28, colunas[i], 8);
  }
}

void Valores(TBand& b, const TCTe& c) {
  const bool simp = Simplificado(c);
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
  const TValoresICMS v = ValoresICMS(c);
  Campo(b, 0, 79, 250, 26, "SITUAÇÃO TRIBUTÁRIA", dfe::ICMSCSTToDescricao(icms.SituTrib), 8);
  Campo(b, 250, 79, 110, 26, "BASE DE CÁLCULO", v.base);
  Campo(b, 360, 79, 90, 26, "ALÍQ. ICMS", v.aliquota);
  Campo(b, 450, 79, 110, 26, "VALOR ICMS", v.valor);
  if (c.infCTe.versao < 3) {
    Campo(b, 560, 79, 90, 26, "% RED.BC.CALC.", v.reducao);
    Campo(b, 650, 79, 92, 26, "ICMS ST", v.st);
  } else {
    Campo(b, 560, 79, 182, 26, "% RED.BC.CALC.", v.reducao);
  }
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


// A column of a list band: its title and one line per item.
void Coluna(TBand& b, double l, double t, double w, double h, const std::string& titulo, const std::string& linhas) {
  Caixa(b, l, t, w, h);
  Rotulo(b, l + 2, t + 1, w - 4, 9, titulo, 7);
  Memo(b, l + 2, t + 10, w - 4, h - 11, linhas, 8);
}

void FluxoCarga(TBand& b, const TCTe& c) {
  const TFluxo& f = c.Compl.fluxo;
  std::string passagens;
  for (int i = 0; i < f.pass.Count(); ++i) passagens += (i ? "\n" : "") + f.pass.Items(i).xPass;
  Rotulo(b, 0, 0, kLargura, 10, "PREVISÃO DO FLUXO DA CARGA", 7, true, THAlign::Center);
  Coluna(b, 0, 10, 247, 32, "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM", f.xOrig);
  Coluna(b, 247, 10, 248, 32, "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM", passagens);
  Coluna(b, 495, 10, 247, 32, "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO", f.xDest);
}

void VeiculosNovos(TBand& b, const TCTe& c) {
  std::string chassi, cor, modelo, unitario, frete;
  for (int i = 0; i < c.infCTeNorm.veicNovos.Count(); ++i) {
    const TVeicNovosCollectionItem& v = c.infCTeNorm.veicNovos.Items(i);
    const std::string nl = i ? "\n" : "";
    chassi += nl + v.chassi;
    cor += nl + v.cCor + " - " + v.xCor;
    modelo += nl + v.cMod;
    unitario += nl + DecimalSimples(v.vUnit);
    frete += nl + DecimalSimples(v.vFrete);
  }
  Rotulo(b, 0, 0, kLargura, 10, "INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS", 7, true, THAlign::Center);
  LinhaH(b, 0, 16, kLargura);
  Coluna(b, 0, 10, 200, 30, "CHASSI", chassi);
  Coluna(b, 200, 10, 170, 30, "COR", cor);
  Coluna(b, 370, 10, 152, 30, "MARCA/MODELO", modelo);
  Coluna(b, 522, 10, 110, 30, "VR. UNIT. DO VEÍCULO", unitario);
  Coluna(b, 632, 10, 110, 30, "FRETE UNITARIO", frete);
}

std::string ResponsavelSeguro(TpcteRspSeg r) {
  static const char* kNomes[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente", "Tomador"};
  const auto i = static_cast<size_t>(r);
  return i < sizeof kNomes / sizeof *kNomes ? kNomes[i] : "";
}

void Seguradora(TBand& b, const TCTe& c) {
  std::string resp, nome, apolice;
  const TSegCollection& seg = c.infCTeNorm.seg;
  for (int i = 0; i < seg.Count(); ++i) {
    const std::string nl = i ? "\n" : "";
    resp += nl + ResponsavelSeguro(seg.Items(i).respSeg);
    nome += nl + seg.Items(i).xSeg;
    apolice += nl + seg.Items(i).nApol;
  }
  // A multimodal CT-e of layout 4.00 carries its insurance in the modal group.
  if (seg.Count() == 0 && c.ide.modal == dfe::mdMultimodal) {
    nome = c.infCTeNorm.multimodal.xSeg;
    apolice = c.infCTeNorm.multimodal.nApol;
  }
  Rotulo(b, 0, 0, kLargura, 10, "SEGURO DA VIAGEM", 7, true, THAlign::Center);
  Coluna(b, 0, 10, 200, 32, "RESPONSÁVEL", resp);
  Coluna(b, 200, 10, 342, 32, "NOME DA SEGURADORA", nome);
  Coluna(b, 542, 10, 200, 32, "NÚMERO DA APÓLICE", apolice);
}

void Rodoviario(TBand& b, const TCTe& c) {
  const TRodo& r = Simplificado(c) ? c.infModal.rodo : c.infCTeNorm.rodo;
  constexpr const char* kLegislacao =
      "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR";
  if (c.ide.modelo == 67) {
    const TRodoOS& os = c.infCTeNorm.rodoOS;
    const TPropOS& p = os.veic.prop;
    const bool doProprietario = !p.TAF.empty() || !p.NroRegEstadual.empty();
    Rotulo(b, 0, 0, kLargura, 10, "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO", 7, true, THAlign::Center);
    Campo(b, 0, 11, 148, 26, "TERMO AUTORIZAÇÃO DE FRETAMENTO", doProprietario ? p.TAF : os.TAF);
    Campo(b, 148, 11, 148, 26, "Nº DE REGISTRO ESTADUAL", doProprietario ? p.NroRegEstadual : os.NroRegEstadual);
    Campo(b, 296, 11, 148, 26, "PLACA DO VEÍCULO", os.veic.placa);
    Campo(b, 444, 11, 148, 26, "RENAVAM DO VEÍCULO", os.veic.RENAVAM);
    Campo(b, 592, 11, 150, 26, "CNPJ/CPF", doProprietario ? p.CNPJCPF : c.emit.CNPJ);
    return;
  }
  const bool antigo = c.infCTe.versao < 3;
  const bool lotacao = r.lota == ltSim;
  Rotulo(b, 0, 0, kLargura, 10,
         !antigo   ? "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO"
         : lotacao ? "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - LOTAÇÃO"
                   : "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - CARGA FRACIONADA",
         7, true, THAlign::Center);
  const rtl::TDateTime prevista = antigo && r.dPrev > 0 ? r.dPrev : c.Compl.Entrega.comData.dProg;
  Campo(b, 0, 11, 150, 26, "RNTRC DA EMPRESA", r.RNTRC);
  if (antigo) {
    Campo(b, 150, 11, 150, 26, "CIOT", r.CIOT);
    Campo(b, 300, 11, 70, 26, "LOTAÇÃO", lotacao ? "SIM" : "NÃO");
  }
  Campo(b, 370, 11, 130, 26, "DATA PREVISTA DE ENTREGA", prevista > 0 ? Data(prevista) : "");
  Campo(b, 500, 11, 242, 26, "", kLegislacao, 7);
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

// A band that shows only on the CT-e's first page.
void SoNaPrimeira(TBand& b) {
  b.BeforePrint = [](TBand& band, bool& imprimir) { imprimir = PrimeiraPagina(band); };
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
  if (a5) {
    MontarDACTeA5(r, c, d, protocolo);
    return;
  }
  r.Page = report::TPageSetup::A4();
  r.Page.MarginLeft = r.Page.MarginRight = r.Page.MarginTop = r.Page.MarginBottom = 7;
  r.ShowProgress = false;
  r.Title = "CT-e: " + NumeroCTe(c.ide.nCT);
  const bool os = c.ide.modelo == 67;
  const bool simp = Simplificado(c);
  const bool normal = c.ide.tpCTe == tcNormal;
  const bool versao3 = c.infCTe.versao >= 3;
  const dfe::TModal modalCTe = c.ide.modal;

  // The receipt stubs, on the first page: the air stub at the top; the standard or bar-code
  // stub at the top (below or above its spacer) or at the foot of the page.
  if (modalCTe == dfe::mdAereo) {
    if (normal || c.ide.tpCTe == tcComplemento) {
      TBand& aereo = r.AddBand(report::TBandType::PageHeader, "rlb_01_Recibo_Aereo");
      SoNaPrimeira(aereo);
      ReciboAereo(aereo, 116);
    }
  } else if (normal || c.ide.tpCTe == tcComplemento || simp) {
    const bool rodape = d.PosCanhoto == TRUViCTeDACTEClass::prRodape;
    const report::TBandType tipo = rodape ? report::TBandType::PageFooter : report::TBandType::PageHeader;
    auto divisao = [&] {
      TBand& b = r.AddBand(tipo, "rlb_DivisaoRecibo");
      b.Height = 12;
      SoNaPrimeira(b);
      LinhaH(b, 0, 6, kLargura).Dotted = true;
    };
    if (rodape || d.PosCanhoto == TRUViCTeDACTEClass::prEsquerda) divisao();
    if (d.PosCanhotoLayout == TRUViCTeDACTEClass::prlBarra) {
      TBand& barra = r.AddBand(tipo, "rlb_01_ReciboBarra");
      ReciboBarra(barra, c, d);
      SoNaPrimeira(barra);
    } else {
      TBand& recibo = r.AddBand(tipo, "rlb_01_Recibo");
      recibo.Height = 72;
      SoNaPrimeira(recibo);
      Recibo(recibo, c, d, false);
    }
    if (d.PosCanhoto == TRUViCTeDACTEClass::prCabecalho) divisao();
  }
  TBand& cab = r.AddBand(report::TBandType::PageHeader, "rlb_02_Cabecalho");
  cab.Height = 184;
  Cabecalho(cab, c, d, protocolo);

  TBand& gerais = r.AddBand(report::TBandType::Title, "rlb_03_DadosDACTe");
  if (os || simp) {
    gerais.Height = 88;
    DadosOS(gerais, c);
  } else {
    gerais.Height = 232;
    DadosGerais(gerais, c);
  }
  if (!os && (normal || c.ide.tpCTe == tcSubstituto || simp)) {
    TBand& carga = r.AddBand(report::TBandType::Title, "rlb_04_DadosNotaFiscal");
    carga.Height = 66;
    Carga(carga, c);
  }
  if (c.ide.tpCTe == tcComplemento) BandaComplemento(r.AddBand(report::TBandType::Title, "rlb_05_Complemento"), c);
  int perigosos = 0;
  Perigoso(c, 0, perigosos);
  if (perigosos > 0) BandaPerigosos(r.AddBand(report::TBandType::Title, "rlb_06_ProdutosPerigosos"), c);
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
  if (versao3 && modalCTe == dfe::mdAereo && !os) {
    TBand& fluxo = r.AddBand(report::TBandType::Summary, "rlb_Fluxo_Carga");
    fluxo.Height = 44;
    FluxoCarga(fluxo, c);
  }
  TBand& obs = r.AddBand(report::TBandType::Summary, "rlb_09_Obs");
  obs.Height = 70;
  Observacoes(obs, c, d);
  if (c.infCTeNorm.veicNovos.Count() > 0) {
    TBand& veiculos = r.AddBand(report::TBandType::Summary, "rlb_06_VeiculosNovos");
    veiculos.Height = 42;
    VeiculosNovos(veiculos, c);
  }
  if (os || modalCTe == dfe::mdMultimodal) {
    TBand& seguro = r.AddBand(report::TBandType::Summary, "rlb_Dados_Seguradora");
    seguro.Height = 44;
    Seguradora(seguro, c);
  }
  // The modal bands: each drawn for its own modal, the air and waterway ones left empty (with
  // their room) for a CT-e that is not normal; rail and pipeline have nothing to show.
  if (modalCTe == dfe::mdRodoviario && (normal || simp || os)) {
    TBand& rodo = r.AddBand(report::TBandType::Summary, "rlb_10_ModRodFracionado");
    rodo.Height = 40;
    Rodoviario(rodo, c);
    if (!os && !versao3 && c.infCTeNorm.rodo.lota == ltSim)
      BandaLotacao(r.AddBand(report::TBandType::Summary, "rlb_11_ModRodLot104"), c);
  }
  if (modalCTe == dfe::mdAereo || modalCTe == dfe::mdAquaviario) {
    const bool aereo = modalCTe == dfe::mdAereo;
    TBand& b = r.AddBand(report::TBandType::Summary, aereo ? "rlb_12_ModAereo" : "rlb_13_ModAquaviario");
    if (normal)
      (aereo ? BandaAereo : BandaAquaviario)(b, c);
    else
      b.Height = aereo ? 97 : 92;
  }
  if (normal && (modalCTe == dfe::mdFerroviario || modalCTe == dfe::mdDutoviario))
    r.AddBand(report::TBandType::Summary,
              modalCTe == dfe::mdFerroviario ? "rlb_14_ModFerroviario" : "rlb_15_ModDutoviario")
        .Height = 0;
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
