#include "printing/banded/danfe_rl_retrato.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfe_rl.h"
#include "printing/banded/danfe_rl_internal.h"
#include "printing/base/textos_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

// Label tags of the form: how the font settings treat each control.
enum : int {
  kTagOutros = 0,
  kTagRecibo = 1,
  kTagRazao = 4,
  kTagCaption = 10,
  kTagComplementar = 20,
  kTagTitulo = 30,
  kTagValor = 703,
  kTagPortal = 704,
  kTagCelula = 705,
};

constexpr double kLargura = 740;
constexpr const char* kRecebemosDe =
    "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";

void Linha(TBand& b, double top, double h, std::initializer_list<TCol> cols,
           double direita = kLargura) {
  LinhaCampos(b, top, h, cols, direita);
}

TBand& Titulo(TBand& b, const std::string& nome, const std::string& texto) {
  Rotulo(b, nome + "_t", 0, 0, kLargura, 12, texto, 8, true, THAlign::Left, kTagTitulo);
  return b;
}

// The item's tax situation: the origin digit and the CST or CSOSN.
std::string CstItem(const TRUViNFeDANFeRL& d, const nfe::TNFe& n, const nfe::TDetCollectionItem& det) {
  if (!det.Imposto.ISSQN->cListServ.empty()) return "";
  return dfe::OrigemMercadoriaToStr(det.Imposto.ICMS.orig) +
         d.ManterCst(n.Emit.CRT, det.Imposto.ICMS.CSOSN, det.Imposto.ICMS.CST);
}

}  // namespace

struct TfrlDANFeRLRetrato::Impl {
  Impl(TfrlDANFeRLRetrato& form) : f(form), r(form.RLNFe()), d(*form.fpDANFe), n(*form.fpNFe) {}

  TfrlDANFeRLRetrato& f;
  report::TReport& r;
  TRUViNFeDANFeRL& d;
  const nfe::TNFe& n;
  double h = 30;

  TBand* recibo = nullptr;
  TBand* reciboBarra = nullptr;
  TBand* divisao = nullptr;
  TBand* emitente = nullptr;
  TBand* cabecalhoItens = nullptr;
  TBand* itens = nullptr;
  TBand* infAd = nullptr;
  TBand* fimItens = nullptr;
  TBand* continuacao = nullptr;
  TBand* issqn = nullptr;
  TBand* dadosAdicionais = nullptr;
  bool issqnVisivel = false;
  bool canhotoNoRodape = false;
  bool temLogo = false;
  double alturaLinhaItem = 12;

  // --- Design -----------------------------------------------------------------------------

  void Construir() {
    h = std::max(1, d.AltLinhaComun);
    canhotoNoRodape = d.PosCanhoto == dfe::prRodape;
    if (!canhotoNoRodape) ConstruirCanhoto(TBandType::PageHeader);
    ConstruirEmitente();
    ConstruirDestinatario();
    ConstruirLocal("rlbRetirada", "INFORMAÇÕES DO LOCAL DE RETIRADA", "rllRet");
    ConstruirLocal("rlbEntrega", "INFORMAÇÕES DO LOCAL DE ENTREGA", "rllEnt");
    ConstruirFatura();
    ConstruirGrade("rlbFatura", "DUPLICATAS", true);
    ConstruirGrade("rlbPagamentoReal", "PAGAMENTO", false);
    ConstruirImposto();
    ConstruirTransportador();
    ConstruirAvisos();
    ConstruirItens();
    ConstruirContinuacao();
    ConstruirISSQN();
    ConstruirDadosAdicionais();
    if (canhotoNoRodape) ConstruirCanhoto(TBandType::PageFooter);
  }

  void ConstruirCanhoto(TBandType tipo) {
    auto montarDivisao = [&] {
      divisao = &r.AddBand(tipo, "rlbDivisaoRecibo");
      divisao->Height = 16;
      report::TShape& l = LinhaH(*divisao, "rlsDivisaoRecibo", 0, 8, kLargura);
      l.Dotted = true;
    };
    if (tipo == TBandType::PageFooter) montarDivisao();

    recibo = &r.AddBand(tipo, "rlbReciboHeader");
    recibo->Height = 57;
    Caixa(*recibo, "rlsRecibo", 0, 0, kLargura, 50);
    Rotulo(*recibo, "rllRecebemoDe", 3, 2, 602, 10, kRecebemosDe, 7, false, THAlign::Left, kTagRecibo);
    Rotulo(*recibo, "rllResumo", 3, 13, 602, 11, "", 8, false, THAlign::Center);
    LinhaH(*recibo, "rlsLinhaRecibo", 0, 25, 610);
    Rotulo(*recibo, "rllDataRecebimento", 3, 28, 114, 9, "DATA DE RECEBIMENTO", 7, false, THAlign::Left, kTagCaption);
    LinhaV(*recibo, "rlsDivRecibo", 120, 25, 25);
    Rotulo(*recibo, "rllIdentificacao", 123, 28, 480, 9, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 7, false,
           THAlign::Left, kTagCaption);
    LinhaV(*recibo, "rlsDivNFe", 610, 0, 50);
    Rotulo(*recibo, "rllNFe", 611, 2, 128, 18, "NF-e", 15, true, THAlign::Center);
    Rotulo(*recibo, "rllNumNF0", 611, 20, 128, 15, "", 13, true, THAlign::Center);
    Rotulo(*recibo, "rllSerie0", 611, 34, 128, 15, "", 13, false, THAlign::Center);

    reciboBarra = &r.AddBand(tipo, "rlbReciboHeaderBarra");
    reciboBarra->Height = 65;
    Caixa(*reciboBarra, "rlsReciboBarra", 0, 0, kLargura, 60);
    Rotulo(*reciboBarra, "rllRecebemoDeBarra", 3, 2, 440, 10, kRecebemosDe, 7, false, THAlign::Left, kTagRecibo);
    Rotulo(*reciboBarra, "rllResumoBarra", 3, 13, 440, 11, "", 8, false, THAlign::Center);
    LinhaV(*reciboBarra, "rlsDivNFeBarra", 445, 0, 15);
    Rotulo(*reciboBarra, "rllNFeBarra", 450, 2, 38, 12, "NF-e", 9, true);
    Rotulo(*reciboBarra, "rllNumNFBarra", 490, 2, 108, 12, "", 9, true);
    Rotulo(*reciboBarra, "rllSerieBarra", 600, 2, 136, 12, "", 9);
    LinhaH(*reciboBarra, "rlsLinhaReciboBarra", 0, 15, kLargura);
    Rotulo(*reciboBarra, "rllDataRecebimentoBarra", 3, 18, 114, 9, "DATA DE RECEBIMENTO", 7, false, THAlign::Left,
           kTagCaption);
    LinhaV(*reciboBarra, "rlsDivReciboBarra", 120, 15, 45);
    Rotulo(*reciboBarra, "rllIdentificacaoBarra", 123, 18, 240, 9, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 7,
           false, THAlign::Left, kTagCaption);
    LinhaV(*reciboBarra, "rlsDivBarraCodigo", 368, 15, 45);
    CodigoBarras(*reciboBarra, "rlbCodigoBarrasRecibo", 370.5, 18, 367, 40).Margin = 10;

    if (tipo == TBandType::PageHeader) montarDivisao();
    for (TBand* b : {recibo, reciboBarra, divisao})
      b->BeforePrint = [this](TBand&, bool& print) { print = r.PageNumber() == 1; };
  }

  void ConstruirEmitente() {
    TBand& b = r.AddBand(TBandType::PageHeader, "rlbEmitente");
    emitente = &b;
    b.Height = 2 * h + 120;
    // The issuer box.
    Caixa(b, "rlsEmitente", 0, 0, 262, 117);
    Rotulo(b, "rllEmitenteCaption", 2, 1, 258, 9, "IDENTIFICAÇAO DO EMITENTE", 7, false, THAlign::Left, kTagCaption);
    report::TImage& logo = Imagem(b, "rliLogo", 3, 42, 67, 63);
    logo.Center = logo.Scaled = true;
    Memo(b, "rlmEmitente", 2, 12, 258, 28, 11, true, THAlign::Center, kTagRazao);
    Memo(b, "rlmEndereco", 71, 40, 189, 62, 9, false, THAlign::Center);
    // The DANFE box.
    Caixa(b, "rlsDanfe", 263, 0, 92, 117);
    Rotulo(b, "rllDANFE", 263, 3, 92, 16, "DANFE", 13, true, THAlign::Center);
    Rotulo(b, "rllDocumento1", 263, 20, 92, 9, "DOCUMENTO AUXILIAR", 7, false, THAlign::Center);
    Rotulo(b, "rllDocumento2", 263, 29, 92, 9, "DA NOTA FISCAL", 7, false, THAlign::Center);
    Rotulo(b, "rllDocumento3", 263, 38, 92, 9, "ELETRÔNICA", 7, true, THAlign::Center);
    Rotulo(b, "rllEntrada", 268, 52, 58, 10, "0 - ENTRADA", 8);
    Rotulo(b, "rllSaida", 268, 63, 58, 10, "1 - SAÍDA", 8);
    Caixa(b, "rlsEntradaSaida", 330, 53, 18, 18);
    Rotulo(b, "rllEntradaSaida", 330, 54, 18, 16, "", 11, true, THAlign::Center);
    Rotulo(b, "rllNumNF1", 263, 77, 92, 16, "", 13, true, THAlign::Center);
    Rotulo(b, "rllSerie", 265, 97, 50, 12, "", 9);
    Folha(b, "rllPageNumber", 312, 97, 42, 12, 9, "fl. {page}/{pages}");
    // The key box.
    Caixa(b, "rlsChave", 357, 0, 383, 117);
    report::TBarcode& bc = CodigoBarras(b, "rlbCodigoBarras", 365, 4, 367, 40);
    bc.Margin = 10;  // the symbol's quiet zone inside its box
    report::TLabel& x = Rotulo(b, "rllXmotivo", 357, 4, 383, 40, "", 19, true, THAlign::Center);
    x.Layout = TVAlign::Middle;
    x.Font.Color = kVermelho;
    LinhaH(b, "rlsLinhaChave1", 357, 46, 383);
    Rotulo(b, "rllChaveCaption", 360, 47, 200, 9, "CHAVE DE ACESSO", 7, false, THAlign::Left, kTagCaption);
    Rotulo(b, "rllChave", 357, 57, 383, 14, "", 11, true, THAlign::Center);
    LinhaH(b, "rlsLinhaChave2", 357, 73, 383);
    Rotulo(b, "rllConsulta1", 357, 76, 383, 12, "Consulta de autenticidade no portal nacional da NF-e", 8, false,
           THAlign::Center, kTagPortal);
    Rotulo(b, "rllConsulta2", 357, 88, 383, 12, "", 8, false, THAlign::Center, kTagPortal);
    Rotulo(b, "rllConsulta3", 357, 100, 383, 12, "ou no site da Sefaz Autorizadora", 8, false, THAlign::Center,
           kTagPortal);
    CodigoBarras(b, "rlbCodigoBarrasFS", 405, 78, 286, 33).Margin = 8;
    // Nature of the operation, protocol and the issuer's registrations.
    const double t = 119;
    Caixa(b, "rlsQuadroEmitente", 0, t, kLargura, 2 * h + 1);
    LinhaH(b, "rlsLinhaEmitente", 0, t + h, kLargura);
    Linha(b, t, h, {{0, "NATUREZA DA OPERAÇÃO", "rllNatOperacao"},
                    {357, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "rllProtocolo", THAlign::Center}});
    Linha(b, t + h, h, {{0, "INSCRIÇÃO ESTADUAL", "rllInscricaoEstadual"},
                        {247, "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "rllInscEstSubst"},
                        {494, "CNPJ / CPF", "rllCNPJ", THAlign::Center}});
    b.BeforePrint = [this](TBand&, bool&) { InicioPagina(); };
  }

  void ConstruirDestinatario() {
    TBand& b = Titulo(r.AddBand(TBandType::Title, "rlbDestinatario"), "rlbDestinatario",
                      "DESTINATÁRIO / REMETENTE");
    const double t = 13;
    Caixa(b, "rlsDestinatario", 0, t, kLargura, 3 * h + 2);
    LinhaH(b, "rlsDest1", 0, t + h, kLargura);
    LinhaH(b, "rlsDest2", 0, t + 2 * h, kLargura);
    Linha(b, t, h, {{0, "NOME / RAZÃO SOCIAL", "rllDestNome"},
                    {445, "CNPJ / CPF", "rllDestCNPJ", THAlign::Center},
                    {603, "DATA DA EMISSÃO", "rllEmissao", THAlign::Center}});
    Linha(b, t + h, h, {{0, "ENDEREÇO", "rllDestEndereco"},
                        {360, "BAIRRO / DISTRITO", "rllDestBairro"},
                        {530, "CEP", "rllDestCEP", THAlign::Center},
                        {603, "DATA SAÍDA / ENTRADA", "rllSaida_", THAlign::Center}});
    Linha(b, t + 2 * h, h, {{0, "MUNICÍPIO", "rllDestCidade"},
                            {300, "FONE / FAX", "rllDestFone"},
                            {445, "UF", "rllDestUF", THAlign::Center},
                            {480, "INSCRIÇÃO ESTADUAL", "rllDestIE"},
                            {603, "HORA DA SAÍDA", "rllHoraSaida", THAlign::Center}});
    b.Height = t + 3 * h + 2 + 2;
  }

  void ConstruirLocal(const char* nomeBanda, const char* titulo, const std::string& p) {
    TBand& b = Titulo(r.AddBand(TBandType::Title, nomeBanda), nomeBanda, titulo);
    const double t = 13;
    Caixa(b, p + "Quadro", 0, t, kLargura, 3 * h + 2);
    LinhaH(b, p + "Linha1", 0, t + h, kLargura);
    LinhaH(b, p + "Linha2", 0, t + 2 * h, kLargura);
    const std::string nome = p + "Nome", doc = p + "CNPJ", ie = p + "IE", end = p + "Endereco",
                      bairro = p + "Bairro", cep = p + "CEP", mun = p + "Cidade", uf = p + "UF",
                      fone = p + "Fone";
    Linha(b, t, h, {{0, "NOME / RAZÃO SOCIAL", nome.c_str()},
                    {445, "CNPJ / CPF", doc.c_str(), THAlign::Center},
                    {603, "INSCRIÇÃO ESTADUAL", ie.c_str()}});
    Linha(b, t + h, h, {{0, "ENDEREÇO", end.c_str()},
                        {445, "BAIRRO / DISTRITO", bairro.c_str()},
                        {603, "CEP", cep.c_str(), THAlign::Center}});
    Linha(b, t + 2 * h, h, {{0, "MUNICÍPIO", mun.c_str()},
                            {445, "UF", uf.c_str(), THAlign::Center},
                            {603, "TELEFONE / FAX", fone.c_str()}});
    b.Height = t + 3 * h + 2 + 2;
  }

  void ConstruirFatura() {
    TBand& b = Titulo(r.AddBand(TBandType::Title, "rlbFaturaReal"), "rlbFaturaReal", "FATURA");
    const double t = 13;
    Caixa(b, "rlsFatura", 0, t, kLargura, h + 1);
    Faixa(b, "rlsFaturaFaixa", 1, t + 1, kLargura - 2, 10, kCinzaClaro);
    LinhaH(b, "rlsFaturaLinha", 0, t + 11, kLargura);
    const double x[] = {3, 100, 250, 400, 550};
    const char* caps[] = {"PAGAMENTO", "NÚMERO", "VALOR ORIGINAL", "VALOR DESCONTO", "VALOR LÍQUIDO"};
    const double topoValor = std::max(t + 12, t + h + 1 - 12);
    for (int i = 0; i < 5; ++i) {
      const double w = (i < 4 ? x[i + 1] : kLargura) - x[i] - 4;
      Rotulo(b, "rllFatura" + std::to_string(i + 1), x[i], t + 2, w, 9, caps[i], 7, false, THAlign::Left,
             kTagCaption);
      Rotulo(b, "rllFatura" + std::to_string(i + 6), x[i], topoValor, w, 12, i == 0 ? "01" : "", 11, true,
             THAlign::Left, kTagValor);
    }
    b.Height = t + h + 1 + 2;
  }

  // The duplicates (60 slots, 4 groups of number, due date and value) or the payments (16
  // slots, 4 groups of description and value).
  void ConstruirGrade(const char* nomeBanda, const char* titulo, bool duplicatas) {
    TBand& b = Titulo(r.AddBand(TBandType::Title, nomeBanda), nomeBanda, titulo);
    const std::string p = duplicatas ? "rlsDup" : "rlsPag";
    const double t = 13;
    Caixa(b, p + "Quadro", 0, t, kLargura, 27);
    Faixa(b, p + "Faixa", 1, t + 1, kLargura - 2, 10, kCinzaClaro);
    const double g = kLargura / 4;
    for (int k = 0; k < 4; ++k) {
      const double x = k * g;
      const std::string s = std::to_string(k);
      if (k > 0) LinhaV(b, p + "Div" + s, x, t, 27);
      if (duplicatas) {
        Rotulo(b, p + "CapNum" + s, x + 3, t + 2, 70, 9, "Nº DUPLICATA", 7, false, THAlign::Left, kTagCaption);
        Rotulo(b, p + "CapData" + s, x + 75, t + 2, 50, 9, "VENC.", 7, false, THAlign::Left, kTagCaption);
        Rotulo(b, p + "CapValor" + s, x + 128, t + 2, 54, 9, "VALOR", 7, false, THAlign::Right, kTagCaption);
      } else {
        Rotulo(b, p + "CapDesc" + s, x + 3, t + 2, 120, 9, "DESCRIÇÃO", 7, false, THAlign::Left, kTagCaption);
        Rotulo(b, p + "CapValor" + s, x + 125, t + 2, 57, 9, "VALOR", 7, false, THAlign::Right, kTagCaption);
      }
    }
    const int slots = duplicatas ? 60 : 16;
    for (int i = 0; i < slots; ++i) {
      const double x = (i % 4) * g, y = t + 12 + 13 * (i / 4);
      if (duplicatas) {
        const std::string s = std::to_string(i + 1);
        Rotulo(b, "rllFatNum" + s, x + 3, y, 70, 12, "", 11, true, THAlign::Left, kTagValor);
        Rotulo(b, "rllFatData" + s, x + 75, y, 52, 12, "", 11, true, THAlign::Left, kTagValor);
        Rotulo(b, "rllFatValor" + s, x + 128, y, 54, 12, "", 11, true, THAlign::Right, kTagValor);
      } else {
        const std::string s = std::to_string(i);
        Rotulo(b, "RLPagDescricao" + s, x + 3, y, 120, 12, "", 11, true, THAlign::Left, kTagValor);
        Rotulo(b, "RLPagValor" + s, x + 125, y, 57, 12, "", 11, true, THAlign::Right, kTagValor);
      }
    }
    b.Height = 27 + 17;
  }

  void ConstruirImposto() {
    TBand& b = Titulo(r.AddBand(TBandType::Title, "rlbImposto"), "rlbImposto", "CÁLCULO DO IMPOSTO");
    const double t = 13;
    Caixa(b, "rlsImposto", 0, t, kLargura, 2 * h + 1);
    Faixa(b, "rlsTotalNota", 573, t + h, kLargura - 573, h, kCinzaClaro);
    LinhaH(b, "rlsImpostoLinha", 0, t + h, kLargura);
    const char* caps1[] = {"BASE DE CÁLCULO DO ICMS", "VALOR DO ICMS", "BASE CÁLC. ICMS SUBST.",
                           "VALOR DO ICMS SUBST.", "VALOR APROX. DOS TRIBUTOS", "VALOR TOTAL DOS PRODUTOS"};
    const char* nomes1[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST", "rllTotalTributos",
                            "rllValorTotal"};
    const char* caps2[] = {"VALOR DO FRETE", "VALOR DO SEGURO", "DESCONTO", "OUTRAS DESP. ACESS.",
                           "VALOR DO IPI", "VALOR TOTAL DA NOTA"};
    const char* nomes2[] = {"rllValorFrete", "rllValorSeguro", "rllDescontos", "rllAcessorias", "rllValorIPI",
                            "rllValorNF"};
    for (int i = 0; i < 6; ++i) {
      Rotulo(b, std::string(nomes1[i]) + "_c", 0, t + 1, 0, 9, caps1[i], 7, false, THAlign::Left, kTagCaption);
      Rotulo(b, nomes1[i], 0, t + h - 12, 0, 12, "", 11, true, THAlign::Right, kTagValor);
      Rotulo(b, std::string(nomes2[i]) + "_c", 0, t + h + 1, 0, 9, caps2[i], 7, false, THAlign::Left,
             kTagCaption);
      Rotulo(b, nomes2[i], 0, t + 2 * h - 12, 0, 12, "", 11, true, THAlign::Right, kTagValor);
      if (i > 0) {
        LinhaV(b, "rlsDivImp" + std::to_string(i), 0, t, h + 1);
        LinhaV(b, "rlsDivImp2_" + std::to_string(i), 0, t + h, h + 1);
      }
    }
    ColunasImposto(true);
    b.Height = t + 2 * h + 1 + 2;
  }

  // The dividers of the tax box: the first row with or without the approximate taxes.
  void ColunasImposto(bool comTributos) {
    const double com[] = {0, 112, 228, 344, 460, 573, kLargura};
    const double sem[] = {0, 141, 285, 429, 573, kLargura};
    banded::ColunasImposto(r, comTributos, com, sem);
  }

  void ConstruirTransportador() {
    TBand& b = Titulo(r.AddBand(TBandType::Title, "rlbTransp"), "rlbTransp",
                      "TRANSPORTADOR / VOLUMES TRANSPORTADOS");
    const double t = 13;
    Caixa(b, "rlsTransp", 0, t, kLargura, 3 * h + 1);
    LinhaH(b, "rlsTransp1", 0, t + h, kLargura);
    LinhaH(b, "rlsTransp2", 0, t + 2 * h, kLargura);
    Linha(b, t, h, {{0, "RAZÃO SOCIAL", "rllTransNome"},
                    {270, "FRETE POR CONTA", "rllTransModFrete"},
                    {400, "CÓDIGO ANTT", "rllTransCodigoANTT"},
                    {480, "PLACA DO VEÍCULO", "rllTransPlaca"},
                    {560, "UF", "rllTransUFPlaca", THAlign::Center},
                    {600, "CNPJ / CPF", "rllTransCNPJ", THAlign::Center}});
    Linha(b, t + h, h, {{0, "ENDEREÇO", "rllTransEndereco"},
                        {350, "MUNICÍPIO", "rllTransCidade"},
                        {560, "UF", "rllTransUF", THAlign::Center},
                        {600, "INSCRIÇÃO ESTADUAL", "rllTransIE"}});
    Linha(b, t + 2 * h, h, {{0, "QUANTIDADE", "rllTransQuantidade", THAlign::Right},
                            {90, "ESPÉCIE", "rllTransEspecie"},
                            {230, "MARCA", "rllTransMarca"},
                            {370, "NUMERAÇÃO", "rllTransNumeracao"},
                            {510, "PESO BRUTO (Kg)", "rllTransPesoBruto", THAlign::Right},
                            {625, "PESO LÍQUIDO (Kg)", "rllTransPesoLiquido", THAlign::Right}});
    b.Height = t + 3 * h + 1 + 2;
  }

  void ConstruirAvisos() {
    TBand& c = r.AddBand(TBandType::ColumnHeader, "rlbCanceladaDenegada");
    c.Height = 30;
    report::TLabel& l = Rotulo(c, "rllCanceladaDenegada", 170, 4, 400, 22, "", 16, true, THAlign::Center);
    l.Color = kCinzaFaixa;
    l.Font.Color = kBranco;
    l.Layout = TVAlign::Middle;
    TBand& a = r.AddBand(TBandType::ColumnHeader, "rlbAvisoContingencia");
    a.Height = 38;
    report::TLabel& av = Rotulo(a, "rllAvisoContingencia", 0, 0, kLargura, 22, "", 16, true, THAlign::Center);
    av.Color = kCinzaFaixa;
    av.Font.Color = kBranco;
    av.Layout = TVAlign::Middle;
    Rotulo(a, "rllContingencia", 0, 24, kLargura, 12, "", 8, false, THAlign::Center);
  }

  void ConstruirItens() {
    TBand& b = Titulo(r.AddBand(TBandType::ColumnHeader, "rlbCabecalhoItens"), "rlbCabecalhoItens",
                      "DADOS DO PRODUTO / SERVIÇOS");
    cabecalhoItens = &b;
    b.Height = 42;
    b.AutoExpand = false;
    // The watermark, behind the lines that follow the header.
    report::TImage& marca = Imagem(b, "rliMarcaDagua", 207, 150, 327, 234);
    marca.Center = marca.Scaled = true;
    marca.Visible = false;
    Caixa(b, "rlsCabecalhoItens", 0, 13, kLargura, 28);
    Faixa(b, "rlsCabecalhoFaixa", 1, 14, kLargura - 2, 26, kCinzaClaro);
    Memo(b, "rlcCodigo", 1, 14, 54, 14, 7, false, THAlign::Center, kTagCaption);
    LinhaV(b, "rlsDivCodigo", 56, 13, 28);
    Memo(b, "rlcDescricao", 58, 18, 182, 14, 7, false, THAlign::Center, kTagCaption);
    struct TCabecalho {
      const char* nome;
      double l, w, div;
    };
    const TCabecalho cols[] = {{"NCM", 242, 38, 241},   {"CST", 284, 22, 282},    {"CFOP", 308, 21, 306},
                               {"UNID", 331, 27, 329},  {"QUANT", 359, 45, 357},  {"VUNIT", 405, 50, 404},
                               {"VTOTAL", 455, 52, 455}, {"DESC", 509, 44, 507},  {"BC", 556, 52, 554},
                               {"VICMS", 611, 38, 609}, {"VIPI", 652, 37, 650},   {"PICMS", 692, 22, 690},
                               {"PIPI", 716, 22, 714}};
    for (const TCabecalho& c : cols) {
      const std::string s = c.nome;
      Rotulo(b, "rlc" + s + "1", c.l - 1, 15, c.w + 2, 9, "", 7, false, THAlign::Center, kTagCaption);
      Rotulo(b, "rlc" + s + "2", c.l - 1, 25, c.w + 2, 9, "", 7, false, THAlign::Center, kTagCaption);
      if (s != "PIPI") LinhaV(b, "rlsDiv" + s, c.div, s == "PICMS" ? 24 : 13, s == "PICMS" ? 17 : 28);
      else LinhaV(b, "rlsDiv" + s, c.div, 24, 17);
    }
    LinhaH(b, "rlsAliquotas", 690, 24, 50);
    L(r, "rlcNCM1").Caption = "NCM / SH";
    L(r, "rlcCFOP1").Caption = "CFOP";
    L(r, "rlcUNID1").Caption = "UNID.";
    L(r, "rlcBC1").Caption = "BASE";
    L(r, "rlcBC2").Caption = "CÁLC. ICMS";
    L(r, "rlcVICMS1").Caption = "VALOR";
    L(r, "rlcVICMS2").Caption = "I.C.M.S.";
    L(r, "rlcVIPI1").Caption = "VALOR";
    L(r, "rlcVIPI2").Caption = "I.P.I.";
    L(r, "rlcPICMS1").Caption = "ALÍQUOTAS";
    L(r, "rlcPICMS1").Left = 690;
    L(r, "rlcPICMS1").Width = 50;
    L(r, "rlcPIPI1").Visible = false;
    L(r, "rlcPICMS2").Caption = "ICMS";
    L(r, "rlcPIPI2").Caption = "IPI";
    for (const char* um : {"NCM", "CFOP", "UNID"}) L(r, std::string("rlc") + um + "1").Top = 20;

    TBand& mestre = r.AddBand(TBandType::Detail, "rlbDetalhe");
    mestre.Height = 0;
    report::TSubDetail& sub = r.AddSubDetail(mestre);
    sub.NeedData = [this](int rec) {
      if (rec >= n.Det.Count()) return false;
      f.FNumItem = rec;
      return true;
    };
    TBand& it = sub.AddDetail("rlbItens");
    itens = &it;
    it.Height = 12;
    report::TShape& fundo = Faixa(it, "rlsFundoItem", 0, 0, kLargura, 12, kCinzaDestaque);
    fundo.StretchWithBand = true;
    report::TShape& moldura = Caixa(it, "rlsItemMoldura", 0, 0, kLargura, 12);
    moldura.StretchWithBand = true;
    auto celula = [&](const std::string& nome, double l, double w, THAlign al) {
      report::TMemo& m = Memo(it, nome, l, 1, w, 10, 8, false, al, kTagCelula, true);
      m.WordWrap = nome == "txtDescricao" || nome == "txtUnidade" || nome == "txtQuantidade" ||
                   nome == "txtValorUnitario";
      return &m;
    };
    celula("txtCodigo", 1, 54, THAlign::Left);
    celula("txtDescricao", 58, 163, THAlign::Left);
    celula("txtNCM", 242, 38, THAlign::Center);
    celula("txtCST", 284, 22, THAlign::Center);
    celula("txtCFOP", 308, 21, THAlign::Left);
    celula("txtUnidade", 331, 27, THAlign::Left);
    celula("txtQuantidade", 359, 45, THAlign::Right);
    celula("txtValorUnitario", 405, 50, THAlign::Right);
    celula("txtValorTotal", 455, 52, THAlign::Right);
    celula("txtValorDesconto", 509, 44, THAlign::Right);
    celula("txtBaseICMS", 556, 52, THAlign::Right);
    celula("txtValorICMS", 611, 38, THAlign::Right);
    celula("txtValorIPI", 652, 37, THAlign::Right);
    celula("txtAliqICMS", 692, 22, THAlign::Right);
    celula("txtAliqIPI", 716, 22, THAlign::Right);
    for (const char* dv : {"Codigo", "NCM", "CST", "CFOP", "UNID", "QUANT", "VUNIT", "VTOTAL", "DESC", "BC", "VICMS",
                           "VIPI", "PICMS", "PIPI"}) {
      const report::TShape& cab = S(r, std::string("rlsDiv") + dv);
      report::TShape& l = LinhaV(it, std::string("rlsItemDiv") + dv, cab.Left + 0.5, 0, 12);
      l.StretchWithBand = true;
    }
    it.BeforePrint = [this](TBand&, bool&) { PreencherItem(); };

    TBand& ad = it.AddChild("RLBandInfAd");
    infAd = &ad;
    ad.Height = 14;
    report::TShape& m2 = Caixa(ad, "rlsInfAdMoldura", 0, 0, kLargura, 14);
    m2.StretchWithBand = true;
    Memo(ad, "rlmInfAd", 3, 1, kLargura - 6, 12, 8, false, THAlign::Left, kTagCelula, true);
    ad.BeforePrint = [this](TBand&, bool& print) {
      print = d.ExibeInforAdicProduto == infSeparadamente && !M(r, "rlmInfAd").Caption.empty();
    };

    fimItens = &r.AddBand(TBandType::Detail, "rlbFimItens");
    fimItens->Height = 0;
    fimItens->BeforePrint = [this](TBand&, bool&) {
      continuacao->PageBreak = !d.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && r.PageNumber() == 1;
    };
  }

  void ConstruirContinuacao() {
    TBand& b = Titulo(r.AddBand(TBandType::Summary, "rlbContinuacaoInformacoesComplementares"),
                      "rlbContinuacaoInformacoesComplementares", "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES");
    continuacao = &b;
    b.Height = 31;
    report::TShape& m = Caixa(b, "rlsContinuacao", 0, 13, kLargura, 16);
    m.StretchWithBand = true;
    report::TMemo& memo = Memo(b, "rlmContinuacao", 3, 15, 673, 12, 12, false, THAlign::Left, 0, true,
                               "Times New Roman");
    memo.Font.Size = 9;
    b.Visible = false;
  }

  void ConstruirISSQN() {
    TBand& b = Titulo(r.AddBand(TBandType::PageFooter, "rlbISSQN"), "rlbISSQN", "CÁLCULO DO ISSQN");
    issqn = &b;
    const double t = 13;
    Caixa(b, "rlsISSQN", 0, t, kLargura, h + 1);
    Linha(b, t, h, {{0, "INSCRIÇÃO MUNICIPAL", "rllISSQNInscricao"},
                    {185, "VALOR TOTAL DOS SERVIÇOS", "rllISSQNValorServicos", THAlign::Right},
                    {370, "BASE DE CÁLCULO DO ISSQN", "rllISSQNBaseCalculo", THAlign::Right},
                    {555, "VALOR DO ISSQN", "rllISSQNValor", THAlign::Right}});
    b.Height = t + h + 1 + 2;
  }

  void ConstruirDadosAdicionais() {
    TBand& b = Titulo(r.AddBand(TBandType::PageFooter, "rlbDadosAdicionais"), "rlbDadosAdicionais",
                      "DADOS ADICIONAIS");
    dadosAdicionais = &b;
    b.Height = 158;
    b.AutoExpand = false;
    Caixa(b, "rlsDadosAdicionais", 0, 13, kLargura, 132);
    Rotulo(b, "rllInfComplementares", 3, 14, 300, 9, "INFORMAÇÕES COMPLEMENTARES", 7, false, THAlign::Left,
           kTagCaption);
    report::TMemo& da = Memo(b, "rlmDadosAdicionais", 3, 24, 458, 120, 12, false, THAlign::Left, kTagComplementar,
                             false, "Times New Roman");
    da.Font.Size = 9;
    LinhaV(b, "rlsDivDadosAdicionais", 470, 13, 132);
    Rotulo(b, "rllReservadoFisco", 473, 14, 200, 9, "RESERVADO AO FISCO", 7, false, THAlign::Left, kTagCaption);
    report::TMemo& fi = Memo(b, "rlmDadosFisco", 473, 24, 261, 120, 12, false, THAlign::Left, kTagComplementar,
                             false, "Times New Roman");
    fi.Font.Size = 9;
    report::TLabel& ho = Rotulo(b, "rllHomologacao", 4, 50, 462, 52, "", 19, true, THAlign::Center);
    ho.WordWrap = true;
    ho.Layout = TVAlign::Middle;
    ho.Font.Color = kCinzaFaixa;
    ho.Visible = false;
    Rotulo(b, "rllUsuario", 0, 147, 420, 10, "", 7);
    Rotulo(b, "rllSistema", 340, 147, 400, 10, "", 7, false, THAlign::Right);
  }

  // --- Preparation ------------------------------------------------------------------------

  void Preparar() {
    // 1. Margins; the banner hidden.
    dfe::TDFeReportFortes::AjustarMargem(r, d);
    Banda(r, "rlbCanceladaDenegada").Visible = false;
    // 2. Product line height.
    alturaLinhaItem = d.EspacoEntreProdutos >= 13 ? d.EspacoEntreProdutos : 12;
    itens->Height = alturaLinhaItem;
    // 3. Logo.
    report::TImage& logo = I(r, "rliLogo");
    temLogo = dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo);
    if (!temLogo) {
      report::TMemo& nome = M(r, "rlmEmitente");
      report::TMemo& end = M(r, "rlmEndereco");
      end.Left = nome.Left;
      end.Width = nome.Width;
    }
    // 4. Watermark; 5. the stub's summary; 6. the footer texts.
    CarregarMarcaDagua(r, d);
    PrepararResumo();
    PreencherRodape(r, d);
    // 7. Status marks.
    MarcasDeStatus();
    // 8. Product list columns.
    ColunasCodigoDescricao();
    AjustarColunasValores();
    // 9. Continuous pre-printed paper.
    if (d.FormularioContinuo) FormularioContinuo();
    // 10. Expanded logo.
    const bool tamanhoExplicito = d.TamanhoLogoHeight != 0 || d.TamanhoLogoWidth != 0;
    if (d.ExpandeLogoMarca && !tamanhoExplicito) {
      M(r, "rlmEmitente").Visible = false;
      M(r, "rlmEndereco").Visible = false;
      logo.Left = 2;
      logo.Top = 14;
      logo.Width = 257;
      logo.Height = 96;
      dfe::TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    }
    // 11.
    AplicarFonte();
    AjustarAlturaQuadros();
    const std::string infCompl = d.ManterInformacoesDadosAdicionais(n);
    PreencherQuadroIdentificacao();
    PreencherEmitente(tamanhoExplicito);
    PreencherDestinatario();
    PreencherCalculoImposto();
    PreencherISSQN();
    PreencherTransportador();
    PreencherLocal("rllEnt", n.Entrega, "rlbEntrega");
    PreencherLocal("rllRet", n.Retirada, "rlbRetirada");
    PreencherFatura();
    MontarQuadroDuplicatas();
    MontarQuadroPagamentos();
    CabecalhoRegime();
    DividirDadosAdicionais(infCompl);
    PosicionarCanhoto();
    // 12.
    f.fpQuantItens = n.Det.Count();
    if (d.ExpandirDadosAdicionaisAuto) ExpandirDadosAdicionais(infCompl);
    r.Title = Chave(n);
    if (d.LogoemCima && !tamanhoExplicito) {
      logo.Left = 4, logo.Top = 16, logo.Width = 252, logo.Height = 41;
      report::TMemo& nome = M(r, "rlmEmitente");
      nome.Left = 8, nome.Top = 58, nome.Width = 255, nome.Height = 28;
      report::TMemo& end = M(r, "rlmEndereco");
      end.Left = 8, end.Top = 80, end.Width = 255, end.Height = 25;
    }
  }

  void PrepararResumo() {
    if (recibo == nullptr) return;
    const bool resumo = ResumoVisivel(d);
    const std::string texto = ResumoCanhoto(d, n);
    for (const char* nome : {"rllResumo", "rllResumoBarra"}) {
      L(r, nome).Caption = texto;
      L(r, nome).Visible = resumo;
    }
    const double regra = resumo ? 25 : 15;
    S(r, "rlsLinhaRecibo").Top = regra - 0.5;
    L(r, "rllDataRecebimento").Top = regra + 3;
    L(r, "rllIdentificacao").Top = regra + 3;
    report::TShape& dv = S(r, "rlsDivRecibo");
    dv.Top = regra;
    dv.Height = 50 - regra;
    // The bar layout grows by the summary's line.
    const double barra = resumo ? 35 : 15;
    reciboBarra->Height = barra + 50;
    S(r, "rlsReciboBarra").Height = barra + 45;
    S(r, "rlsDivNFeBarra").Height = barra;
    S(r, "rlsLinhaReciboBarra").Top = barra - 0.5;
    for (const char* nome : {"rllDataRecebimentoBarra", "rllIdentificacaoBarra"}) L(r, nome).Top = barra + 3;
    for (const char* nome : {"rlsDivReciboBarra", "rlsDivBarraCodigo"}) S(r, nome).Top = barra;
    B(r, "rlbCodigoBarrasRecibo").Top = barra + 3;
  }

  void MarcasDeStatus() { AplicarMarcas(r, d, n); }

  void ColunasCodigoDescricao() {
    const double larg = d.LarguraCodProd;
    report::TMemo& cod = M(r, "rlcCodigo");
    cod.Width = larg;
    if (larg < 91) cod.Top = 14, cod.Height = 14;
    else cod.Top = 18, cod.Height = 7;
    cod.Caption = larg < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO";
    const double div = larg + 2;
    S(r, "rlsDivCodigo").Left = div - 0.5;
    S(r, "rlsItemDivCodigo").Left = div - 0.5;
    report::TMemo& desc = M(r, "rlcDescricao");
    desc.Left = div + 2;
    desc.Width = 243 - div - 3;
    if (desc.Width < 129) desc.Top = 14, desc.Height = 14;
    else desc.Top = 18, desc.Height = 7;
    desc.Caption = desc.Width < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO";
    M(r, "txtCodigo").Width = larg;
    report::TMemo& txt = M(r, "txtDescricao");
    txt.Left = div + 2;
    txt.Width = 243 - div - 24;
  }

  void AjustarColunasValores() {
    const TColunasValores c{0, 359, 45, 404, 405, 50, 455, 455, 52, 509 + 44, 15, 20, 25};
    banded::AjustarColunasValores(r, d, n, c);
    S(r, "rlsDivBC").Visible = S(r, "rlsItemDivBC").Visible = true;
    L(r, "rlcDESC1").Caption = "DESCONTO";
    L(r, "rlcDESC1").Top = 15;
    L(r, "rlcDESC2").Caption = "";
  }

  void CabecalhoRegime() {
    const bool simples = n.Emit.CRT == nfe::crtSimplesNacional || n.Emit.CRT == nfe::crtMEI;
    L(r, "rlcCST1").Caption = simples ? "CSOSN" : "CST";
    L(r, "rlcCST2").Caption = simples ? "/ CST" : "";
  }

  void FormularioContinuo() {
    for (const char* nome :
         {"rllRecebemoDe", "rllResumo", "rllDataRecebimento", "rllIdentificacao", "rllNFe", "rlsRecibo",
          "rlsLinhaRecibo", "rlsDivRecibo", "rlsDivNFe", "rllRecebemoDeBarra", "rllResumoBarra",
          "rllDataRecebimentoBarra", "rllIdentificacaoBarra", "rllNFeBarra", "rlsReciboBarra", "rlsDivNFeBarra",
          "rlsLinhaReciboBarra", "rlsDivReciboBarra", "rlsDivBarraCodigo", "rlsDivisaoRecibo", "rlsEntradaSaida",
          "rllEntrada", "rllSaida", "rllDANFE", "rllDocumento1", "rllDocumento2", "rllEmitenteCaption", "rliLogo",
          "rlmEmitente", "rlmEndereco", "rlsEmitente", "rllChaveCaption", "rlsChave", "rlsLinhaChave1",
          "rlsLinhaChave2"})
      if (report::TReportObject* o = r.FindObject(nome)) o->Visible = false;
  }

  void AplicarFonte() {
    const TFonte& fo = d.Fonte();
    const std::string nome = NomeFonte(d);
    const bool courier = fo.Nome == nfCourierNew;
    M(r, "rlmEmitente").Font.Size = fo.TamanhoFonteRazaoSocial;
    ParaCadaBanda(r, [&](TBand& b) {
      for (const auto& c : b.Controls()) {
        auto* l = dynamic_cast<report::TLabel*>(c.get());
        if (l == nullptr) continue;
        if (l->Tag == kTagValor) {
          l->Font.Bold = fo.Negrito;
          l->Font.Size = fo.TamanhoFonteDemaisCampos;
        }
        if (l->Tag == kTagComplementar) l->Font.Size = fo.TamanhoFonteInformacoesComplementares;
        if (courier) {
          l->Font.Name = nome;
          if (l->Tag == kTagOutros || l->Tag == kTagValor || l->Tag == kTagPortal) l->Font.Size -= 1;
        } else if (l->Tag != kTagComplementar) {
          l->Font.Name = nome;
        }
        if (l->Tag == kTagValor && l->Alignment == THAlign::Left) l->Width -= f.fpAuxDiferencaPDF;
      }
    });
    if (courier) {
      report::TLabel& num = L(r, "rllNumNF1");
      num.Font.Size -= 3;
      num.Top += 1;
      L(r, "rllChave").Font.Size -= 1;
    }
    report::TMemo& end = M(r, "rlmEndereco");
    end.Font.Size = fo.TamanhoFonteEndereco < 1 ? 7 : fo.TamanhoFonteEndereco;
  }

  // The rows take their heights at construction; only the carrier grows here (by volume).
  void AjustarAlturaQuadros() {}

  void PreencherQuadroIdentificacao() {
    PreencherIdentificacao(r, d, n, "SÉRIE " + rtl::PadLeft(std::to_string(n.Ide.serie), 3, '0'));
    if (reciboBarra != nullptr) {
      const report::TBarcode& bc = B(r, "rlbCodigoBarras");
      report::TBarcode& br = B(r, "rlbCodigoBarrasRecibo");
      br.Kind = bc.Kind;
      br.Caption = bc.Caption;
    }
    const TProtocolo p = PreencherProtocolo(r, d, n);
    L(r, "rllConsulta2").Caption = d.PortalNacional;
    L(r, "rllConsulta1").Visible = p.linhasPortal >= 1;
    L(r, "rllConsulta2").Visible = p.linhasPortal >= 2;
    L(r, "rllConsulta3").Visible = p.linhasPortal >= 3;
  }

  void PreencherEmitente(bool tamanhoExplicito) {
    const nfe::TEmit& e = n.Emit;
    const nfe::TenderEmit& end = e.EnderEmit;
    if (f.FRecebemoDe.empty()) f.FRecebemoDe = kRecebemosDe;
    if (recibo != nullptr) {
      L(r, "rllRecebemoDe").Caption = RecebemosDe(f.FRecebemoDe, n);
      L(r, "rllRecebemoDeBarra").Caption = RecebemosDe(f.FRecebemoDe, n);
    }
    L(r, "rllInscricaoEstadual").Caption = e.IE;
    L(r, "rllInscEstSubst").Caption = e.IEST;
    L(r, "rllCNPJ").Caption = dfe::FormatarCNPJouCPF(e.CNPJCPF);
    report::TMemo& nome = M(r, "rlmEmitente");
    report::TMemo& mend = M(r, "rlmEndereco");
    report::TImage& logo = I(r, "rliLogo");
    const std::string fone = dfe::FormatarFone(end.fone);
    if (!tamanhoExplicito) {
      nome.Caption = d.ManterNomeImpresso(e.xNome, e.xFant);
      std::string cpl = rtl::Trim(end.xCpl);
      std::string l1 = rtl::Trim(end.xLgr) + (end.nro != "0" ? ", " + end.nro : "") + " " + cpl + " - " +
                       rtl::Trim(end.xBairro) + " - CEP:" + CEPDanfe(end.CEP) + " - " + end.xMun + " - " + end.UF;
      std::string t = l1;
      if (!rtl::Trim(fone).empty()) t += "\nTEL: " + fone;
      if (!d.Site.empty()) t += "\n" + d.Site;
      if (!d.Email.empty()) t += "\n" + d.Email;
      mend.Caption = t;
      mend.Top = nome.Top + nome.Height;
      mend.Height = 117 - 15 - mend.Top;
      return;
    }
    // An explicit logo size.
    nome.Caption = e.xNome;
    mend.Caption = end.xLgr + (end.nro != "0" ? ", " + end.nro : "") + " " + end.xCpl + " - " + end.xBairro +
                   " - " + end.xMun + " - " + end.UF + " - " + CEPDanfe(end.CEP) + " - " + fone + " " + d.Site +
                   " " + d.Email;
    mend.AutoStretch = true;
    mend.Font.Size = d.Fonte().TamanhoFonteEndereco < 1 ? 7 : d.Fonte().TamanhoFonteEndereco;
    logo.Left = 4;
    logo.Top = 3;
    logo.Width = d.TamanhoLogoWidth;
    logo.Height = d.TamanhoLogoHeight;
    logo.Stretch = true;
    logo.Center = false;
    nome.Left = logo.Left + logo.Width + 2;
    nome.Top = 3;
    nome.Width = 262 - 8 - nome.Left;
    mend.Top = logo.Width == 0 ? nome.Top + nome.Height : logo.Top + logo.Height + 1;
    if (d.LogoemCima) {
      logo.Left = (262 - logo.Width) / 2;
      logo.Top += d.RecuoLogo;
      nome.Left = 2;
      nome.Width = 258;
      nome.Top = logo.Top + logo.Height + 3;
      nome.Caption = rtl::Trim(nome.Caption);
      mend.Left = nome.Left;
      mend.Width = nome.Width;
      mend.Top = nome.Top + nome.Height + 5;
      mend.Alignment = THAlign::Center;
    } else {
      nome.Left = 4;
      nome.Width = 262 - 8;
      nome.Top = 12 + d.RecuoEmpresa;
      nome.Caption = rtl::Trim(nome.Caption);
      logo.Top = nome.Top + nome.Height - d.RecuoEmpresa + 5 + d.RecuoLogo;
      mend.Left = logo.Left + logo.Width + 5;
      mend.Width = 262 - 4 - mend.Left;
      mend.Top = nome.Top + nome.Height + 5;
    }
    if (d.RecuoEmpresa != 0) nome.Top += d.RecuoEmpresa;
    mend.Top += d.RecuoEndereco;
  }

  void PreencherDestinatario() { banded::PreencherDestinatario(r, n); }

  void PreencherLocal(const std::string& p, const nfe::TLocalRetiradaEntrega& l, const char* banda) {
    banded::PreencherLocal(r, p, l, banda);
  }

  void PreencherFatura() {
    const double x[] = {264, 439, 541, 652, kLargura};
    banded::PreencherFatura(r, Banda(r, "rlbFaturaReal"), d, n, "PAGAMENTO A VISTA", x);
  }

  // The frame of a grid of `linhas` rows, the band and the column rules.
  void AlturaGrade(const std::string& p, TBand& b, int escritos) {
    const int linhas = std::max(1, (escritos + 3) / 4);
    const double quadro = linhas == 1 ? 27 : 27 + 13 * (linhas - 1);
    S(r, p + "Quadro").Height = quadro;
    for (int k = 1; k < 4; ++k) S(r, p + "Div" + std::to_string(k)).Height = quadro;
    b.Height = quadro + 17;
  }

  void MontarQuadroDuplicatas() {
    TBand& b = Banda(r, "rlbFatura");
    b.Visible = n.Cobr.Dup.Count() > 0 && d.ExibeCampoDuplicata;
    AlturaGrade("rlsDup", b, PreencherDuplicatas(r, n, 60));
  }

  void MontarQuadroPagamentos() {
    TBand& b = Banda(r, "rlbPagamentoReal");
    b.Visible = d.ExibeCampoDePagamento == nfe::eipQuadro && n.pag.Count() > 0;
    AlturaGrade("rlsPag", b, PreencherPagamentos(r, n, 16));
  }

  void PreencherCalculoImposto() {
    const nfe::TICMSTot& t = n.Total.ICMSTot;
    ColunasImposto(t.vTotTrib > 0 && d.ImprimeTributos == trbNormal);
    PreencherValoresImposto(r, n);
  }

  void PreencherISSQN() {
    issqnVisivel = banded::PreencherISSQN(r, d, n);
    issqn->Visible = issqnVisivel;
  }

  void PreencherTransportador() {
    TBand& b = Banda(r, "rlbTransp");
    const double extra = banded::PreencherTransportador(r, b, n, 12);
    S(r, "rlsTransp").Height = 3 * h + 1 + extra;
    for (const char* dv : {"rllTransEspecie_d", "rllTransMarca_d", "rllTransNumeracao_d", "rllTransPesoBruto_d",
                           "rllTransPesoLiquido_d"})
      S(r, dv).Height = h + 1 + extra;
    b.Height = 13 + 3 * h + 1 + extra + 2;
  }

  void DividirDadosAdicionais(const std::string& texto) {
    banded::DividirDadosAdicionais(r, d, n, *continuacao, texto);
  }

  void ExpandirDadosAdicionais(const std::string& texto) {
    report::TMemo& caixa = M(r, "rlmDadosAdicionais");
    caixa.AutoStretch = true;
    const double alt = std::max(caixa.Height, report::TextHeight(texto, caixa.Font, caixa.ClientWidth()));
    const double quadro = caixa.Top + alt - 14 + 10;
    S(r, "rlsDadosAdicionais").Height = quadro;
    S(r, "rlsDivDadosAdicionais").Height = quadro;
    caixa.Height = alt;
    M(r, "rlmDadosFisco").Height = alt;
    const double baixo = 13 + quadro + 2;
    L(r, "rllUsuario").Top = baixo;
    L(r, "rllSistema").Top = baixo;
    dadosAdicionais->Height = baixo + 11;
  }

  void PosicionarCanhoto() {
    if (recibo == nullptr) return;
    const bool barra = d.PosCanhotoLayout == dfe::prlBarra;
    recibo->Visible = !barra;
    reciboBarra->Visible = barra;
  }

  // --- Events while pages are made --------------------------------------------------------

  void InicioPagina() {
    const bool primeira = r.PageNumber() == 1;
    TBand& cab = *cabecalhoItens;
    if (primeira) {
      issqn->Visible = issqnVisivel;
      dadosAdicionais->Visible = true;
      if (recibo != nullptr && canhotoNoRodape) {
        PosicionarCanhoto();
        divisao->Visible = true;
      }
      cab.Visible = true;
      L(r, "rlbCabecalhoItens_t").Caption = "DADOS DO PRODUTO / SERVIÇOS";
      return;
    }
    issqn->Visible = false;
    dadosAdicionais->Visible = false;
    if (recibo != nullptr && canhotoNoRodape) recibo->Visible = reciboBarra->Visible = divisao->Visible = false;
    cab.Visible = n.Det.Count() > 0;
    L(r, "rlbCabecalhoItens_t").Caption = "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS";
  }

  void PreencherItem() {
    const int i = f.FNumItem;
    const nfe::TDetCollectionItem& det = n.Det.Items(i);
    const nfe::TProd& p = det.Prod;
    M(r, "txtCodigo").Caption = d.ManterCodigo(p.cEAN, p.cProd);
    M(r, "txtDescricao").Caption = d.ManterXProd(n, i);
    M(r, "rlmInfAd").Caption = TrocarQuebra(rtl::Trim(det.infAdProd), d.CaractereQuebraDeLinha(), "\r\n");
    M(r, "txtNCM").Caption = p.NCM;
    M(r, "txtCST").Caption = CstItem(d, n, det);
    M(r, "txtCFOP").Caption = p.CFOP;
    std::string un, qt, vu;
    UnidadeQuantidadeValor(d, det, un, qt, vu);
    M(r, "txtUnidade").Caption = un;
    M(r, "txtQuantidade").Caption = qt;
    M(r, "txtValorUnitario").Caption = vu;
    M(r, "txtValorTotal").Caption = Moeda(p.vProd);
    M(r, "txtValorDesconto").Caption = Moeda(p.vDesc);
    M(r, "txtBaseICMS").Caption = Moeda(det.Imposto.ICMS.vBC);
    M(r, "txtValorICMS").Caption = Moeda(det.Imposto.ICMS.vICMS);
    M(r, "txtValorIPI").Caption = Moeda(det.Imposto.IPI->vIPI);
    M(r, "txtAliqICMS").Caption = Moeda(det.Imposto.ICMS.pICMS);
    M(r, "txtAliqIPI").Caption = Moeda(det.Imposto.IPI->pIPI);
    report::TShape& fundo = S(r, "rlsFundoItem");
    fundo.Visible = d.AlternaCoresProdutos && i % 2 == 1;
    fundo.BrushColor = f.fpCorDestaqueProdutos;
  }

  // Page 1: centred between the top of the product header and the top of "DADOS
  // ADICIONAIS"; later pages: 300 pixels from the page's top.
  void PosicionarMarcaDagua() {
    report::TImage& marca = I(r, "rliMarcaDagua");
    const double topo = r.FlowTop();
    if (r.PageNumber() > 1) {
      marca.Top = 300 - topo;
      return;
    }
    const double rodape = r.FlowLimit() + (issqnVisivel ? issqn->Height : 0);
    marca.Top = (rodape - topo) / 2 - marca.Height / 2;
  }
};

TfrlDANFeRLRetrato::TfrlDANFeRLRetrato(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe)
    : TfrlDANFeRL(ADANFe, ANFe), impl_(std::make_unique<Impl>(*this)) {
  impl_->Construir();
  RLNFe().BeforePrint = [this](report::TReport&) { PrepararFormulario(); };
  impl_->cabecalhoItens->BeforePrint = [this](report::TBand&, bool&) { impl_->PosicionarMarcaDagua(); };
}

TfrlDANFeRLRetrato::~TfrlDANFeRLRetrato() = default;

void TfrlDANFeRLRetrato::PrepararFormulario() { impl_->Preparar(); }

}  // namespace printing
