#include "fiscal/nfe/rules/nfe_validar_regras.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fiscal/nfe/model/nfe.h"
#include "platform/rtl/datetime.h"

namespace nfe {
namespace {

using namespace dfe;

// ---- The base notes ---------------------------------------------------------------------------
//
// A sale of one product inside São Paulo that passes every rule. Keys: the mod-11 digit of
// "35 2501 11222333000181 55|65 001 000000123 1 10203040" worked by hand (9 for model 55, 1 for
// 65). CNPJ 11222333000181, CPF 52998224725, GTIN 7891000100103 and the São Paulo IE
// 110042490114 carry check digits worked by hand; 1500000000011 has a correct check digit in the
// GS1 range 140-199, which no member holds. 3550308 (São Paulo) and 3304557 (Rio de Janeiro)
// are IBGE city codes.

struct TEntrada {
  TNFe nfe;
  TNFeValidarRegrasConf conf;
  rtl::TDateTime agora = 0;
};

constexpr const char* kChave55 = "NFe35250111222333000181550010000001231102030409";
constexpr const char* kChave65 = "NFe35250111222333000181650010000001231102030401";

TEntrada Base(int modelo) {
  TEntrada e;
  e.agora = rtl::EncodeDateTime(2025, 1, 15, 10, 0, 0, 0);
  e.conf.VersaoDF = ve400;
  e.conf.Ambiente = taHomologacao;
  e.conf.tpEmis = 1;
  e.conf.CodigoUF = 35;
  e.conf.UF = "SP";

  TNFe& n = e.nfe;
  n.infNFe.ID = modelo == 65 ? kChave65 : kChave55;
  n.infNFe.Versao = 4.00;
  n.Ide.cUF = 35;
  n.Ide.cNF = 10203040;
  n.Ide.natOp = "VENDA";
  n.Ide.modelo = modelo;
  n.Ide.serie = 1;
  n.Ide.nNF = 123;
  n.Ide.dEmi = rtl::IncSecond(e.agora, -60);
  n.Ide.tpNF = tnSaida;
  n.Ide.idDest = doInterna;
  n.Ide.cMunFG = 3550308;
  n.Ide.tpImp = modelo == 65 ? tiNFCe : tiRetrato;
  n.Ide.tpEmis = teNormal;
  n.Ide.tpAmb = taHomologacao;
  n.Ide.finNFe = fnNormal;
  n.Ide.indFinal = cfConsumidorFinal;
  n.Ide.indPres = pcPresencial;

  n.Emit.CNPJCPF = "11222333000181";
  n.Emit.xNome = "EMITENTE LTDA";
  n.Emit.EnderEmit.xLgr = "RUA A";
  n.Emit.EnderEmit.cMun = 3550308;
  n.Emit.EnderEmit.xMun = "SAO PAULO";
  n.Emit.EnderEmit.UF = "SP";
  n.Emit.IE = "110042490114";

  n.Dest.CNPJCPF = "52998224725";
  n.Dest.xNome = "CONSUMIDOR";
  n.Dest.EnderDest.xLgr = "RUA B";
  n.Dest.EnderDest.cMun = 3550308;
  n.Dest.EnderDest.xMun = "SAO PAULO";
  n.Dest.EnderDest.UF = "SP";
  n.Dest.indIEDest = inNaoContribuinte;

  TDetCollectionItem& d = n.Det.New();
  d.Prod.nItem = 1;
  d.Prod.cProd = "1";
  d.Prod.cEAN = "SEM GTIN";
  d.Prod.cEANTrib = "SEM GTIN";
  d.Prod.xProd = "PRODUTO";
  d.Prod.NCM = "84715010";
  d.Prod.CFOP = "5102";
  d.Prod.uCom = "UN";
  d.Prod.qCom = 1;
  d.Prod.vProd = 100;
  d.Prod.uTrib = "UN";
  d.Prod.qTrib = 1;
  d.Imposto.ICMS.CST = cst00;
  d.Imposto.ICMS.vBC = 100;
  d.Imposto.ICMS.pICMS = 18;
  d.Imposto.ICMS.vICMS = 18;
  d.Imposto.PIS.vPIS = 1.65;
  d.Imposto.COFINS.vCOFINS = 7.6;

  TICMSTot& t = n.Total.ICMSTot;
  t.vBC = 100;
  t.vICMS = 18;
  t.vProd = 100;
  t.vPIS = 1.65;
  t.vCOFINS = 7.6;
  t.vNF = 100;

  if (modelo == 65) n.Transp.modFrete = mfSemFrete;
  n.pag.New().vPag = 100;
  return e;
}

const char kCabecalho[] = "Erro(s) nas Regras de negócios da NF-e: 123\r\n";

std::string Esperado(const std::vector<std::string>& linhas) {
  if (linhas.empty()) return "";
  std::string s = kCabecalho;
  for (const std::string& l : linhas) s += l + "\r\n";
  return s;
}

// Each row: a small change to the valid base note of its model and every line it must give,
// in order (none: the note passes).
struct TCasoValidarRegras {
  const char* nome;
  int modelo;
  void (*mudar)(TEntrada&);
  std::vector<std::string> linhas;
};

void ConferirValidarRegras(const TCasoValidarRegras* casos, std::size_t quantos) {
  for (std::size_t i = 0; i < quantos; ++i) {
    const TCasoValidarRegras& c = casos[i];
    SCOPED_TRACE(c.nome);
    TEntrada e = Base(c.modelo);
    c.mudar(e);
    std::string erros = "texto anterior";
    const bool ok = ValidarRegrasNFe(e.nfe, e.conf, e.agora, erros);
    EXPECT_EQ(erros, Esperado(c.linhas));
    EXPECT_EQ(ok, c.linhas.empty());
  }
}

template <std::size_t N>
void ConferirValidarRegras(const TCasoValidarRegras (&casos)[N]) {
  ConferirValidarRegras(casos, N);
}

void DestinoRJ(TEntrada& e) {
  e.nfe.Dest.EnderDest.UF = "RJ";
  e.nfe.Dest.EnderDest.cMun = 3304557;
}

void Exterior(TEntrada& e) {
  e.nfe.Ide.idDest = doExterior;
  e.nfe.Dest.CNPJCPF = "";
  e.nfe.Dest.EnderDest.UF = "EX";
  e.nfe.Dest.EnderDest.cMun = 9999999;
}

void Contingencia(TEntrada& e) {
  e.nfe.Ide.tpEmis = teContingencia;
  e.nfe.Ide.xJust = "FALHA DE COMUNICACAO COM A SEFAZ";
}

// Interstate sale whose recipient and delivery place are in the issuer's state.
void InterestadualNaMesmaUF(TEntrada& e) {
  e.nfe.Ide.idDest = doInterestadual;
  e.nfe.Entrega->UF = "SP";
}

// ---- Frame, identification, dates and parties ---------------------------------------------------

const TCasoValidarRegras kIdentificacao[] = {
    {"base 55 passa", 55, [](TEntrada&) {}, {}},
    {"base 65 passa", 65, [](TEntrada&) {}, {}},
    {"UF autorizadora diferente", 55, [](TEntrada& e) { e.conf.CodigoUF = 33; },
     {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"}},
    {"emissão 30 dias antes", 55,
     [](TEntrada& e) { e.nfe.Ide.dEmi = rtl::IncDay(e.agora, -30); }, {}},
    {"emissão 30 dias e 1 ms antes", 55,
     [](TEntrada& e) { e.nfe.Ide.dEmi = rtl::IncMilliSecond(rtl::IncDay(e.agora, -30), -1); },
     {"228-Rejeição: Data de Emissão muito atrasada"}},
    {"emissão 300 s depois", 55, [](TEntrada& e) { e.nfe.Ide.dEmi = rtl::IncSecond(e.agora, 300); },
     {}},
    {"emissão 300 s e 1 ms depois", 55,
     [](TEntrada& e) { e.nfe.Ide.dEmi = rtl::IncMilliSecond(rtl::IncSecond(e.agora, 300), 1); },
     {"703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"}},
    // Below 4.00 the model-55 group ends at 768 and no item or payment rule of 4.00 runs.
    {"layout 3.00", 55, [](TEntrada& e) { e.nfe.infNFe.Versao = 3.00; },
     {"701-Rejeição: Versão inválida",
      "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"}},
    {"código numérico igual ao número", 55, [](TEntrada& e) { e.nfe.Ide.cNF = 123; },
     {"897-Rejeição: Código numérico em formato inválido "}},
    {"devolução sem referência", 55,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnDevolucao;
       e.nfe.pag[0].tPag = fpSemPagamento;
     },
     {"321-Rejeição: NF-e devolução não possui NF referenciada"}},
    {"devolução com chave referenciada no item", 55,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnDevolucao;
       e.nfe.pag[0].tPag = fpSemPagamento;
       e.nfe.Det[0].DFeReferenciado->chaveAcesso = kChave55 + 3;
     },
     {}},
    {"saída 31 dias depois", 55,
     [](TEntrada& e) { e.nfe.Ide.dSaiEnt = rtl::IncDay(e.agora, 31); },
     {"504-Rejeição: Data de Entrada/Saída posterior ao permitido"}},
    {"saída 31 dias antes", 55, [](TEntrada& e) { e.nfe.Ide.dSaiEnt = rtl::IncDay(e.agora, -31); },
     {"505-Rejeição: Data de Entrada/Saída anterior ao permitido",
      "506-Rejeição: Data de Saída menor que a Data de Emissão"}},
    {"DANFE de NFC-e", 55, [](TEntrada& e) { e.nfe.Ide.tpImp = tiNFCe; },
     {"710-Rejeição: NF-e com formato de DANFE inválido"}},
    {"off-line sem justificativa", 55, [](TEntrada& e) { e.nfe.Ide.tpEmis = teOffLine; },
     {"711-Rejeição: NF-e com contingência off-line em operação não permitida",
      "557-A Justificativa de entrada em contingência deve ser informada"}},
    {"complementar sem referência", 55, [](TEntrada& e) { e.nfe.Ide.finNFe = fnComplementar; },
     {"254-Rejeição: NF-e complementar não possui NF referenciada"}},
    {"complementar com duas referências", 55,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnComplementar;
       e.nfe.Ide.NFref.New().refNFe = kChave55 + 3;
       e.nfe.Ide.NFref.New().refNFe = kChave55 + 3;
     },
     {"255-Rejeição: NF-e complementar possui mais de uma NF referenciada"}},
    {"complementar de nota de outro emitente e UF", 55,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnComplementar;
       TNFrefCollectionItem& r = e.nfe.Ide.NFref.New();
       r.RefNF.CNPJ = "11444777000161";
       r.RefNF.cUF = 33;
       r.RefNF.nNF = 5;
     },
     {"269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada",
      "678-Rejeição: NF referenciada com UF diferente da NF-e complementar"}},
    {"complementar de nota do produtor do mesmo emitente", 55,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnComplementar;
       TNFrefCollectionItem& r = e.nfe.Ide.NFref.New();
       r.RefNFP.CNPJCPF = "11222333000181";
       r.RefNFP.cUF = 35;
       r.RefNFP.nNF = 5;
     },
     {}},
    {"NF-e com entrega a domicílio", 55, [](TEntrada& e) { e.nfe.Ide.indPres = pcEntregaDomicilio; },
     {"794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio"}},
    {"CPF do destinatário inválido", 55, [](TEntrada& e) { e.nfe.Dest.CNPJCPF = "529.982.247-24"; },
     {"237-Rejeição: CPF do destinatário inválido"}},
    {"documento do destinatário com 12 caracteres", 55,
     [](TEntrada& e) { e.nfe.Dest.CNPJCPF = "123456789012"; }, {}},
    {"CNPJ do destinatário inválido", 55, [](TEntrada& e) { e.nfe.Dest.CNPJCPF = "11222333000182"; },
     {"208-Rejeição: CNPJ do destinatário inválido"}},
    {"interestadual sem documento", 55,
     [](TEntrada& e) {
       e.nfe.Ide.idDest = doInterestadual;
       e.nfe.Dest.CNPJCPF = "  ";
     },
     {"721-Rejeição: Operação interestadual deve informar CNPJ ou CPF"}},
    {"interna com estrangeiro não consumidor final", 55,
     [](TEntrada& e) {
       e.nfe.Dest.idEstrangeiro = "AB123";
       e.nfe.Ide.indFinal = cfNao;
     },
     {"723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor "
      "final"}},
    {"destinatário sem nome e sem endereço", 55,
     [](TEntrada& e) {
       e.nfe.Dest.xNome = "  ";
       e.nfe.Dest.EnderDest.xLgr = "";
     },
     {"724-Rejeição: NF-e sem o nome do destinatário",
      "726-Rejeição: NF-e sem a informação de endereço do destinatário"}},
    {"exportação válida", 55, Exterior, {}},
    {"exportação com município do Brasil", 55,
     [](TEntrada& e) {
       Exterior(e);
       e.nfe.Dest.EnderDest.cMun = 3550308;
     },
     {"509-Rejeição: Informado código de município diferente de \"9999999\" para operação com "
      "o exterior"}},
    {"exportação para UF do Brasil", 55,
     [](TEntrada& e) {
       Exterior(e);
       e.nfe.Dest.EnderDest.UF = "SP";
     },
     {"727-Rejeição: Operação com Exterior e UF diferente de EX"}},
    {"exportação para contribuinte", 55,
     [](TEntrada& e) {
       Exterior(e);
       e.nfe.Dest.indIEDest = inContribuinte;
     },
     {"790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS"}},
    {"interestadual para ex minúsculo", 55,
     [](TEntrada& e) {
       e.nfe.Ide.idDest = doInterestadual;
       e.nfe.Dest.EnderDest.UF = "ex";
       e.nfe.Dest.EnderDest.cMun = 9999999;
     },
     {"771-Rejeição: Operação Interestadual e UF de destino com EX"}},
    {"interna para outra UF pela internet", 55,
     [](TEntrada& e) {
       DestinoRJ(e);
       e.nfe.Ide.indPres = pcInternet;
     },
     {"773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não "
      "presencial"}},
    {"presencial fora do estabelecimento sem referência", 55,
     [](TEntrada& e) { e.nfe.Ide.indPres = pcPresencialForaEstabelecimento; },
     {"864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não "
      "informada NF referenciada"}},
    // Head rules, every model.
    {"dígito da chave", 65, [](TEntrada& e) { e.nfe.infNFe.ID.back() = '2'; },
     {"253-Rejeição: Digito Verificador da chave de acesso composta inválida"}},
    {"município do fato gerador com dígito errado", 55,
     [](TEntrada& e) { e.nfe.Ide.cMunFG = 3550307; },
     {"270-Rejeição: Código Município do Fato Gerador: dígito inválido"}},
    {"município do fato gerador de outra UF", 55, [](TEntrada& e) { e.nfe.Ide.cMunFG = 3304557; },
     {"271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente"}},
    {"SVC-AN com emissão normal configurada", 55, [](TEntrada& e) { e.nfe.Ide.tpEmis = teSVCAN; },
     {"570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"}},
    {"SVC configurada com nota normal", 55, [](TEntrada& e) { e.conf.tpEmis = 6; },
     {"713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada"}},
    {"ambiente diferente", 65, [](TEntrada& e) { e.conf.Ambiente = taProducao; },
     {"252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente da "
      "NF-e difere do ambiente do Web Service)"}},
    {"avulsa em contingência", 55,
     [](TEntrada& e) {
       Contingencia(e);
       e.nfe.Ide.procEmi = peAvulsaFisco;
     },
     {"370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido"}},
    {"normal com justificativa", 55, [](TEntrada& e) { e.nfe.Ide.xJust = "X"; },
     {"556-Justificativa de entrada em contingência não deve ser informada para tipo de "
      "emissão normal"}},
    {"FS-DA sem justificativa", 55, [](TEntrada& e) { e.nfe.Ide.tpEmis = teFSDA; },
     {"557-A Justificativa de entrada em contingência deve ser informada"}},
    {"contingência 1 ms no futuro", 55,
     [](TEntrada& e) {
       Contingencia(e);
       e.nfe.Ide.dhCont = rtl::IncMilliSecond(e.agora, 1);
     },
     {"558-Rejeição: Data de entrada em contingência posterior a data de recebimento"}},
    {"contingência 31 dias antes", 55,
     [](TEntrada& e) {
       Contingencia(e);
       e.nfe.Ide.dhCont = rtl::IncDay(e.agora, -31);
     },
     {"569-Rejeição: Data de entrada em contingência muito atrasada"}},
    {"CNPJ do emitente inválido", 55, [](TEntrada& e) { e.nfe.Emit.CNPJCPF = "11222333000182"; },
     {"207-Rejeição: CNPJ do emitente inválido"}},
    {"município do emitente com dígito errado", 55,
     [](TEntrada& e) { e.nfe.Emit.EnderEmit.cMun = 3550307; },
     {"272-Rejeição: Código Município do Emitente: dígito inválido"}},
    {"município do emitente de outra UF", 55,
     [](TEntrada& e) { e.nfe.Emit.EnderEmit.cMun = 3304557; },
     {"226-Rejeição: Código da UF do Emitente diverge da UF autorizadora",
      "273-Rejeição: Código Município do Emitente: difere da UF do emitente"}},
    {"emitente sem IE", 65, [](TEntrada& e) { e.nfe.Emit.IE = ""; },
     {"229-Rejeição: IE do emitente não informada", "209-Rejeição: IE do emitente inválida "}},
    {"IE do emitente com dígito errado", 55, [](TEntrada& e) { e.nfe.Emit.IE = "110042490115"; },
     {"209-Rejeição: IE do emitente inválida "}},
    {"retirada no exterior com município do Brasil", 55,
     [](TEntrada& e) {
       e.nfe.Retirada->UF = "EX";
       e.nfe.Retirada->cMun = 3550308;
       e.nfe.Retirada->xMun = "SAO PAULO";
     },
     {"513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = "
      "\"EX\"",
      "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada"}},
    {"retirada no exterior", 55,
     [](TEntrada& e) {
       e.nfe.Retirada->UF = "EX";
       e.nfe.Retirada->cMun = 9999999;
       e.nfe.Retirada->xMun = "EXTERIOR";
     },
     {}},
    {"retirada com dígito errado", 55,
     [](TEntrada& e) {
       e.nfe.Retirada->UF = "SP";
       e.nfe.Retirada->cMun = 3550307;
       e.nfe.Retirada->xMun = "SAO PAULO";
     },
     {"276-Rejeição: Código Município do Local de Retirada: dígito inválido"}},
    // 515 compares "EX" exactly, 278 and 279 ignore case.
    {"entrega em ex minúsculo", 55,
     [](TEntrada& e) {
       e.nfe.Entrega->UF = "ex";
       e.nfe.Entrega->cMun = 3550308;
       e.nfe.Entrega->xMun = "SAO PAULO";
     },
     {"279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"}},
    {"entrega em EX com município do Brasil", 55,
     [](TEntrada& e) {
       e.nfe.Entrega->UF = "EX";
       e.nfe.Entrega->cMun = 3550308;
     },
     {"515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
      "\"EX\"",
      "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega"}},
    {"autorizados com documento vazio e CNPJ inválido", 55,
     [](TEntrada& e) {
       e.nfe.autXML.New().CNPJCPF = "";
       e.nfe.autXML.New().CNPJCPF = "11222333000182";
       e.nfe.autXML.New().CNPJCPF = "52998224725";
     },
     {"325-Rejeição: CPF autorizado para download inválido",
      "323-Rejeição: CNPJ autorizado para download inválido"}},
    {"interestadual entregue na UF do emitente", 55, InterestadualNaMesmaUF,
     {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},
    {"NFC-e sem destinatário: nenhuma regra do modelo 55", 65,
     [](TEntrada& e) {
       e.nfe.Dest.xNome = "";
       e.nfe.Dest.EnderDest.xLgr = "";
       e.nfe.Ide.dSaiEnt = rtl::IncDay(e.agora, 31);
     },
     {"705-Rejeição: NFC-e com data de entrada/saída"}},
};

TEST(NFeValidarRegras, IdentificacaoDatasEParticipantes) { ConferirValidarRegras(kIdentificacao); }

// ---- Items and totals ----------------------------------------------------------------------------

TDetCollectionItem& Item(TEntrada& e) { return e.nfe.Det[0]; }

// A liquefied gas item in kilograms with the given LPG share.
void GLP(TEntrada& e, double pGLP, double pGNn) {
  TProd& p = Item(e).Prod;
  p.comb->cProdANP = 210203001;
  p.uTrib = "kg";
  p.comb->pGLP = pGLP;
  p.comb->pGNn = pGNn;
}

const TCasoValidarRegras kItensETotais[] = {
    {"NCM de 7 dígitos", 55, [](TEntrada& e) { Item(e).Prod.NCM = "8471501"; },
     {"777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]"}},
    // NCM "00": a service, whose PIS and COFINS count on the ISSQN side and whose vProd stays
    // out of the total.
    {"serviço com totais do ISSQN", 55,
     [](TEntrada& e) {
       Item(e).Prod.NCM = "00";
       TNFe& n = e.nfe;
       n.Total.ICMSTot.vProd = 0;
       n.Total.ICMSTot.vPIS = 0;
       n.Total.ICMSTot.vCOFINS = 0;
       n.Total.ISSQNtot->vPIS = 1.65;
       n.Total.ISSQNtot->vCOFINS = 7.6;
       n.Total.ISSQNtot->vServ = 100;
     },
     {}},
    {"serviço com totais do ICMS", 55, [](TEntrada& e) { Item(e).Prod.NCM = "00"; },
     {"564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
      "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS",
      "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS",
      "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN",
      "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN",
      "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"serviço em nota de ajuste soma vProd", 55,
     [](TEntrada& e) {
       Item(e).Prod.NCM = "00";
       e.nfe.Ide.finNFe = fnAjuste;
       e.nfe.Total.ICMSTot.vPIS = 0;
       e.nfe.Total.ICMSTot.vCOFINS = 0;
       e.nfe.Total.ISSQNtot->vPIS = 1.65;
       e.nfe.Total.ISSQNtot->vCOFINS = 7.6;
     },
     {}},
    {"ICMS 18,02 sobre 100 a 18%", 55,
     [](TEntrada& e) {
       Item(e).Imposto.ICMS.vICMS = 18.02;
       e.nfe.Total.ICMSTot.vICMS = 18.02;
     },
     {"528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]"}},
    {"ICMS 18,01 sobre 100 a 18%", 55,
     [](TEntrada& e) {
       Item(e).Imposto.ICMS.vICMS = 18.01;
       e.nfe.Total.ICMSTot.vICMS = 18.01;
     },
     {}},
    {"ICMS 18,02 com CST 40", 55,
     [](TEntrada& e) {
       Item(e).Imposto.ICMS.CST = cst40;
       Item(e).Imposto.ICMS.vICMS = 18.02;
       e.nfe.Total.ICMSTot.vICMS = 18.02;
     },
     {}},
    {"isenção ZFM sem SUFRAMA", 55, [](TEntrada& e) { Item(e).Imposto.ICMS.motDesICMS = mdiSuframa; },
     {"625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: 1]"}},
    {"ISSQN sem inscrição municipal", 55, [](TEntrada& e) { Item(e).Imposto.ISSQN->vBC = 10; },
     {"530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal "
      "[nItem: 1]"}},
    {"município do ISSQN com dígito errado", 55,
     [](TEntrada& e) {
       e.nfe.Emit.IM = "12345";
       Item(e).Imposto.ISSQN->cMunFG = 3550307;
     },
     {"287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: 1]"}},
    // NFC-e items.
    {"NFC-e com CSOSN 101", 65, [](TEntrada& e) { Item(e).Imposto.ICMS.CSOSN = csosn101; },
     {"383-Rejeição: NFC-e Item com CSOSN indevido [nItem: 1]"}},
    {"NFC-e com CST 51", 65, [](TEntrada& e) { Item(e).Imposto.ICMS.CST = cst51; },
     {"766-Rejeição: NFC-e Item com CST indevido [nItem: 1]",
      "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: 1]"}},
    {"NFC-e com CFOP 5.102", 65, [](TEntrada& e) { Item(e).Prod.CFOP = "5.102"; }, {}},
    {"NFC-e com CFOP 5106", 65, [](TEntrada& e) { Item(e).Prod.CFOP = "5106"; },
     {"725-Rejeição: NFC-e com CFOP inválido [nItem: 1]"}},
    // A CFOP that is only part of a listed one is not listed.
    {"NFC-e com CFOP 510", 65, [](TEntrada& e) { Item(e).Prod.CFOP = "510"; },
     {"725-Rejeição: NFC-e com CFOP inválido [nItem: 1]"}},
    {"NFC-e com CFOP 01,5", 65, [](TEntrada& e) { Item(e).Prod.CFOP = "01,5"; },
     {"725-Rejeição: NFC-e com CFOP inválido [nItem: 1]"}},
    // An import CFOP also switches rule 610 off: the total below is wrong on purpose.
    {"NFC-e com CFOP de importação", 65,
     [](TEntrada& e) {
       Item(e).Prod.CFOP = "3102";
       e.nfe.Total.ICMSTot.vNF = 50;
       e.nfe.pag[0].vPag = 50;
     },
     {"725-Rejeição: NFC-e com CFOP inválido [nItem: 1]",
      "743-Rejeição: NFC-e com grupo do II [nItem: 1]"}},
    {"NFC-e com item fora do total", 65,
     [](TEntrada& e) { Item(e).Prod.IndTot = itNaoSomaTotalNFe; },
     {"774-Rejeição: NFC-e com indicador de item não participante do total [nItem: 1]",
      "531-Rejeição: Total da BC ICMS difere do somatório dos itens",
      "532-Rejeição: Total do ICMS difere do somatório dos itens",
      "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens",
      "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"NFC-e com veículo novo", 65, [](TEntrada& e) { Item(e).Prod.veicProd->chassi = "9BW"; },
     {"736-Rejeição: NFC-e com grupo de Veículos novos [nItem: 1]"}},
    {"NFC-e com arma", 65, [](TEntrada& e) { Item(e).Prod.arma.New(); },
     {"738-Rejeição: NFC-e com grupo de Armamentos [nItem: 1]"}},
    {"NFC-e com RECOPI", 65, [](TEntrada& e) { Item(e).Prod.nRECOPI = "1"; },
     {"348-Rejeição: NFC-e com grupo RECOPI [nItem: 1]"}},
    {"NFC-e com partilha", 65, [](TEntrada& e) { Item(e).Imposto.ICMS.CST = cstPart90; },
     {"741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: 1]"}},
    {"NFC-e com enquadramento do IPI", 65, [](TEntrada& e) { Item(e).Imposto.IPI->cEnq = "999"; },
     {"742-Rejeição: NFC-e com grupo do IPI [nItem: 1]"}},
    {"NFC-e com alíquota do IPI", 65, [](TEntrada& e) { Item(e).Imposto.IPI->pIPI = 0.0011; },
     {"742-Rejeição: NFC-e com grupo do IPI [nItem: 1]"}},
    {"NFC-e com base do II", 65, [](TEntrada& e) { Item(e).Imposto.II.vBc = 10; },
     {"743-Rejeição: NFC-e com grupo do II [nItem: 1]"}},
    {"NFC-e com PIS-ST", 65, [](TEntrada& e) { Item(e).Imposto.PISST->vPIS = 1; },
     {"746-Rejeição: NFC-e com grupo do PIS-ST [nItem: 1]"}},
    {"NFC-e com COFINS-ST", 65, [](TEntrada& e) { Item(e).Imposto.COFINSST->qBCProd = 1; },
     {"749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: 1]"}},
    // GTIN rules, layout 4.00.
    {"GTIN nos dois campos", 55,
     [](TEntrada& e) { Item(e).Prod.cEAN = Item(e).Prod.cEANTrib = "7891000100103"; }, {}},
    {"GTIN sem o da unidade tributável", 55,
     [](TEntrada& e) {
       Item(e).Prod.cEAN = "7891000100103";
       Item(e).Prod.cEANTrib = "";
     },
     {"885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: 1]"}},
    {"só o GTIN da unidade tributável", 55,
     [](TEntrada& e) {
       Item(e).Prod.cEAN = "";
       Item(e).Prod.cEANTrib = "7891000100103";
     },
     {"886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: 1]",
      "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 1]"}},
    {"nenhum GTIN", 55, [](TEntrada& e) { Item(e).Prod.cEAN = Item(e).Prod.cEANTrib = ""; },
     {"889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: 1]"}},
    {"GTINs com dígito errado", 55,
     [](TEntrada& e) { Item(e).Prod.cEAN = Item(e).Prod.cEANTrib = "7891000100104"; },
     {"611-Rejeição: GTIN (cEAN) inválido [nItem: 1]",
      "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: 1]"}},
    {"GTINs de prefixo não atribuído", 55,
     [](TEntrada& e) { Item(e).Prod.cEAN = Item(e).Prod.cEANTrib = "1500000000011"; },
     {"882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: 1]",
      "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: 1]"}},
    {"sem gtin minúsculo no cEAN", 55, [](TEntrada& e) { Item(e).Prod.cEAN = "sem gtin"; }, {}},
    {"nenhum GTIN no layout 3.10", 55,
     [](TEntrada& e) {
       e.nfe.infNFe.Versao = 3.10;
       e.nfe.pag.Clear();
       Item(e).Prod.cEAN = Item(e).Prod.cEANTrib = "";
     },
     {}},
    {"escala não relevante sem fabricante", 55,
     [](TEntrada& e) { Item(e).Prod.indEscala = ieNaoRelevante; },
     {"879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do "
      "Fabricante [nItem: 1]"}},
    {"CNPJ do fabricante inválido", 55, [](TEntrada& e) { Item(e).Prod.CNPJFab = "00000000000000"; },
     {"489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: 1]"}},
    {"GLP 60 + 40 em kg", 55, [](TEntrada& e) { GLP(e, 60, 40); }, {}},
    {"GLP 60 + 39,9999", 55, [](TEntrada& e) { GLP(e, 60, 39.9999); },
     {"855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente "
      "de 100 [nItem: 1]"}},
    {"GLP em unidades", 55,
     [](TEntrada& e) {
       GLP(e, 100, 0);
       Item(e).Prod.uTrib = "UN";
     },
     {"854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado "
      "[nItem: 1]"}},
    {"percentual de GLP em outro produto", 55,
     [](TEntrada& e) { Item(e).Prod.comb->pGNi = 0.0001; },
     {"461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto "
      "diferente de GLP [nItem: 1]"}},
    {"lote fabricado à meia-noite do dia da emissão", 55,
     [](TEntrada& e) {
       TRastroCollectionItem& r = Item(e).Prod.rastro.New();
       r.dFab = rtl::DateOf(e.nfe.Ide.dEmi);
       r.dVal = rtl::IncDay(r.dFab, 365);
     },
     {}},
    {"lote fabricado depois da emissão e vencido antes", 55,
     [](TEntrada& e) {
       TRastroCollectionItem& r = Item(e).Prod.rastro.New();
       r.dFab = rtl::IncSecond(e.nfe.Ide.dEmi, 1);
       r.dVal = rtl::DateOf(e.nfe.Ide.dEmi);
     },
     {"877-Rejeição: Data de fabricação maior que a data de processamento [nItem: 1]",
      "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: 1]"}},
    {"medicamento sem rastro", 55,
     [](TEntrada& e) { Item(e).Prod.med.New().cProdANVISA = "1234567890123"; },
     {"873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade "
      "[nItem: 1]"}},
    {"medicamento sem rastro com CFOP 5922", 55,
     [](TEntrada& e) {
       Item(e).Prod.med.New().cProdANVISA = "1234567890123";
       Item(e).Prod.CFOP = "5922";
     },
     {}},
    {"combustível consumido em outra UF", 55,
     [](TEntrada& e) {
       InterestadualNaMesmaUF(e);
       Item(e).Prod.comb->UFcons = "RJ";
     },
     {}},
    {"combustível consumido em outra UF no layout 3.10", 55,
     [](TEntrada& e) {
       InterestadualNaMesmaUF(e);
       e.nfe.infNFe.Versao = 3.10;
       e.nfe.pag.Clear();
       Item(e).Prod.comb->UFcons = "RJ";
     },
     {"772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"}},
    // Totals.
    {"BC no limite da tolerância", 55, [](TEntrada& e) { e.nfe.Total.ICMSTot.vBC = 100.001; }, {}},
    {"BC além da tolerância", 55, [](TEntrada& e) { e.nfe.Total.ICMSTot.vBC = 100.0011; },
     {"531-Rejeição: Total da BC ICMS difere do somatório dos itens"}},
    {"FCP-ST declarado no modelo 55", 55, [](TEntrada& e) { e.nfe.Total.ICMSTot.vFCPST = 1; },
     {"862-Rejeição: Total do FCP ST difere do somatório dos itens"}},
    {"FCP-ST declarado no modelo 65", 65, [](TEntrada& e) { e.nfe.Total.ICMSTot.vFCPST = 1; }, {}},
    {"tributos aproximados", 55, [](TEntrada& e) { e.nfe.Total.ICMSTot.vTotTrib = 1; },
     {"685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"}},
    {"vNF 0,009 acima", 55,
     [](TEntrada& e) { e.nfe.Total.ICMSTot.vNF = e.nfe.pag[0].vPag = 100.009; }, {}},
    {"vNF 0,0091 acima", 55,
     [](TEntrada& e) { e.nfe.Total.ICMSTot.vNF = e.nfe.pag[0].vPag = 100.0091; },
     {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"desoneração deduzida", 55,
     [](TEntrada& e) {
       Item(e).Imposto.ICMS.vICMSDeson = 5;
       e.nfe.Total.ICMSTot.vICMSDeson = 5;
       e.nfe.Total.ICMSTot.vNF = e.nfe.pag[0].vPag = 95;
     },
     {}},
    {"desoneração mantida no total", 55,
     [](TEntrada& e) {
       Item(e).Imposto.ICMS.vICMSDeson = 5;
       e.nfe.Total.ICMSTot.vICMSDeson = 5;
     },
     {}},
    {"desoneração com total de outro valor", 55,
     [](TEntrada& e) {
       Item(e).Imposto.ICMS.vICMSDeson = 5;
       e.nfe.Total.ICMSTot.vICMSDeson = 5;
       e.nfe.Total.ICMSTot.vNF = e.nfe.pag[0].vPag = 97;
     },
     {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"ST fora do total no faturamento direto", 55,
     [](TEntrada& e) {
       Item(e).Prod.veicProd->tpOP = toFaturamentoDireto;
       Item(e).Imposto.ICMS.vICMSST = 10;
       Item(e).Imposto.ICMS.vFCPST = 2;
       Item(e).vIPIDevol = 3;
       e.nfe.Total.ICMSTot.vST = 10;
       e.nfe.Total.ICMSTot.vFCPST = 2;
       e.nfe.Total.ICMSTot.vIPIDevol = 3;
     },
     {}},
    {"ST fora do total sem faturamento direto", 55,
     [](TEntrada& e) {
       Item(e).Imposto.ICMS.vICMSST = 10;
       e.nfe.Total.ICMSTot.vST = 10;
     },
     {"610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."}},
    {"PIS-ST e COFINS-ST que compõem o total", 55,
     [](TEntrada& e) {
       TImposto& imp = Item(e).Imposto;
       imp.PISST->vPIS = 1;
       imp.PISST->indSomaPISST = ispPISSTCompoe;
       imp.COFINSST->vCOFINS = 2;
       imp.COFINSST->indSomaCOFINSST = iscCOFINSSTCompoe;
       e.nfe.Total.ICMSTot.vNF = e.nfe.pag[0].vPag = 103;
     },
     {}},
    {"nota sem itens com serviço declarado", 55,
     [](TEntrada& e) {
       e.nfe.Det.Clear();
       e.nfe.Total.ICMSTot = {};
       e.nfe.Total.ISSQNtot->vServ = 50;
       e.nfe.Total.ICMSTot.vNF = e.nfe.pag[0].vPag = 50;
     },
     {}},
};

TEST(NFeValidarRegras, ItensETotais) { ConferirValidarRegras(kItensETotais); }

// Every item line carries its own nItem, in list order.
TEST(NFeValidarRegras, LinhasDeItemComOnItemDeCada) {
  TEntrada e = Base(55);
  TDetCollectionItem& segundo = e.nfe.Det.Add(Item(e));
  segundo.Prod.nItem = 7;
  segundo.Prod.NCM = "1";
  e.nfe.Total.ICMSTot.vBC = 200;
  e.nfe.Total.ICMSTot.vICMS = 36;
  e.nfe.Total.ICMSTot.vProd = 200;
  e.nfe.Total.ICMSTot.vPIS = 3.3;
  e.nfe.Total.ICMSTot.vCOFINS = 15.2;
  e.nfe.Total.ICMSTot.vNF = e.nfe.pag[0].vPag = 200;
  Item(e).Prod.NCM = "2";
  std::string erros;
  EXPECT_FALSE(ValidarRegrasNFe(e.nfe, e.conf, e.agora, erros));
  EXPECT_EQ(erros, Esperado({"777-Rejeição: Obrigatória a informação do NCM completo [nItem: 1]",
                             "777-Rejeição: Obrigatória a informação do NCM completo [nItem: 7]"}));
}

// ---- Transport, billing, payments and the NFC-e group ------------------------------------------

void Fatura(TEntrada& e, double vOrig, double vDesc, double vLiq) {
  e.nfe.Cobr.Fat.nFat = "123";
  e.nfe.Cobr.Fat.vOrig = vOrig;
  e.nfe.Cobr.Fat.vDesc = vDesc;
  e.nfe.Cobr.Fat.vLiq = vLiq;
}

// An instalment due `dias` after the emission day.
void Parcela(TEntrada& e, const char* nDup, int dias, double vDup) {
  TDupCollectionItem& d = e.nfe.Cobr.Dup.New();
  d.nDup = nDup;
  d.dVenc = rtl::IncDay(rtl::DateOf(e.nfe.Ide.dEmi), dias);
  d.vDup = vDup;
}

void Transportador(TEntrada& e) {
  e.nfe.Transp.Transporta->CNPJCPF = "11444777000161";
  e.nfe.Transp.Transporta->xNome = "TRANSPORTES LTDA";
}

void Pagamentos(TEntrada& e, TpcnFormaPagamento tPag, double vPag, int quantos) {
  e.nfe.pag.Clear();
  for (int i = 0; i < quantos; ++i) {
    TpagCollectionItem& p = e.nfe.pag.New();
    p.tPag = tPag;
    p.vPag = vPag;
  }
}

const char kNFCeComFrete[] = "753-Rejeição: NFC-e com Frete";
const char kFormasPagamentoNFCe[] =
    "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento";

const TCasoValidarRegras kTransportePagamentos[] = {
    {"CNPJ do transportador inválido", 55,
     [](TEntrada& e) { e.nfe.Transp.Transporta->CNPJCPF = "11.444.777/0001-62"; },
     {"542-Rejeição: CNPJ do Transportador inválido"}},
    {"CPF do transportador inválido", 55,
     [](TEntrada& e) { e.nfe.Transp.Transporta->CNPJCPF = "52998224724"; },
     {"543-Rejeição: CPF do Transportador inválido"}},
    {"documento do transportador com 13 caracteres", 55,
     [](TEntrada& e) { e.nfe.Transp.Transporta->CNPJCPF = "1234567890123"; }, {}},
    {"IE do transportador sem UF", 55,
     [](TEntrada& e) { e.nfe.Transp.Transporta->IE = "110042490114"; },
     {"559-Rejeição: UF do Transportador não informada",
      "544-Rejeição: IE do Transportador inválida"}},
    {"IE do transportador com dígito errado", 55,
     [](TEntrada& e) {
       e.nfe.Transp.Transporta->IE = "110042490115";
       e.nfe.Transp.Transporta->UF = "SP";
     },
     {"544-Rejeição: IE do Transportador inválida"}},
    {"layout 3.10 com pagamento", 55, [](TEntrada& e) { e.nfe.infNFe.Versao = 3.10; },
     {"768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento"}},
    // Below 4.00 the model-55 group stops before 864 and 868.
    {"layout 3.10 sem pagamento e com veículo interestadual", 55,
     [](TEntrada& e) {
       e.nfe.infNFe.Versao = 3.10;
       e.nfe.pag.Clear();
       e.nfe.Ide.idDest = doInterestadual;
       DestinoRJ(e);
       e.nfe.Ide.indPres = pcPresencialForaEstabelecimento;
       e.nfe.Transp.veicTransp->placa = "ABC1234";
     },
     {}},
    {"NF-e sem pagamento", 55, [](TEntrada& e) { e.nfe.pag.Clear(); },
     {"769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento"}},
    {"interestadual com reboque", 55,
     [](TEntrada& e) {
       e.nfe.Ide.idDest = doInterestadual;
       DestinoRJ(e);
       e.nfe.Transp.Reboque.New().placa = "ABC1234";
       e.nfe.Transp.veicTransp->RNTC = "1";
     },
     {"868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados"}},
    {"desconto maior que o valor original", 55, [](TEntrada& e) { Fatura(e, 100, 110, -10); },
     {"895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura"}},
    {"líquido diferente de original menos desconto", 55,
     [](TEntrada& e) { Fatura(e, 100, 0, 90); },
     {"902-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do "
      "Desconto"}},
    {"parcelas em ordem desde o dia da emissão", 55,
     [](TEntrada& e) {
       Fatura(e, 100, 0, 100);
       Parcela(e, "001", 0, 50);
       Parcela(e, "002", 30, 50);
     },
     {}},
    {"primeira parcela antes da emissão", 55,
     [](TEntrada& e) {
       Fatura(e, 100, 0, 100);
       Parcela(e, "001", -1, 50);
       Parcela(e, "002", 30, 50);
     },
     {"894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão",
      "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de "
      "vencimento da parcela anterior"}},
    {"segunda parcela antes da primeira", 55,
     [](TEntrada& e) {
       Fatura(e, 100, 0, 100);
       Parcela(e, "001", 60, 50);
       Parcela(e, "", 30, 50);
     },
     {"857-Rejeição: Número da parcela inválido ou não informado",
      "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de "
      "vencimento da parcela anterior"}},
    {"parcelas somando menos que o líquido", 55,
     [](TEntrada& e) {
       Fatura(e, 100, 0, 100);
       Parcela(e, "001", 30, 45);
       Parcela(e, "002", 60, 45);
     },
     {"851-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura"}},
    {"nota de ajuste com fatura errada", 55,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnAjuste;
       Fatura(e, 100, 110, 5);
       Parcela(e, "", -1, 1);
     },
     {}},
    // NFC-e group.
    {"NFC-e para contribuinte", 65, [](TEntrada& e) { e.nfe.Dest.indIEDest = inContribuinte; },
     {"789-Rejeição: NFC-e para destinatário contribuinte de ICMS"}},
    {"NFC-e normal 10 minutos antes", 65,
     [](TEntrada& e) { e.nfe.Ide.dEmi = rtl::IncSecond(e.agora, -600); }, {}},
    {"NFC-e normal 11 minutos antes", 65,
     [](TEntrada& e) { e.nfe.Ide.dEmi = rtl::IncMinute(e.agora, -11); },
     {"704-Rejeição: NFC-e com Data-Hora de emissão atrasada"}},
    {"NFC-e off-line 11 minutos antes", 65,
     [](TEntrada& e) {
       e.nfe.Ide.dEmi = rtl::IncMinute(e.agora, -11);
       e.nfe.Ide.tpEmis = teOffLine;
       e.nfe.Ide.xJust = "SEM CONEXAO COM A INTERNET";
     },
     {}},
    {"NFC-e de entrada", 65, [](TEntrada& e) { e.nfe.Ide.tpNF = tnEntrada; },
     {"706-Rejeição: NFC-e para operação de entrada"}},
    {"NFC-e interestadual", 65, [](TEntrada& e) { e.nfe.Ide.idDest = doInterestadual; },
     {"707-NFC-e para operação interestadual ou com o exterior"}},
    {"NFC-e em retrato", 65, [](TEntrada& e) { e.nfe.Ide.tpImp = tiRetrato; },
     {"709-Rejeição: NFC-e com formato de DANFE inválido"}},
    {"NFC-e em SCAN", 65, [](TEntrada& e) { e.nfe.Ide.tpEmis = teSCAN; },
     {"782-Rejeição: NFC-e não é autorizada pelo SCAN",
      "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC"}},
    {"NFC-e em SVC-RS", 65,
     [](TEntrada& e) {
       e.nfe.Ide.tpEmis = teSVCRS;
       e.conf.tpEmis = 7;
     },
     {"783-Rejeição: NFC-e não é autorizada pela SVC"}},
    {"NFC-e complementar", 65,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnComplementar;
       e.nfe.Ide.NFref.New().refNFe = kChave65 + 3;
     },
     {"715-Rejeição: Rejeição: NFC-e com finalidade inválida",
      "708-Rejeição: NFC-e não pode referenciar documento fiscal"}},
    {"NFC-e não para consumidor final", 65, [](TEntrada& e) { e.nfe.Ide.indFinal = cfNao; },
     {"716-Rejeição: NFC-e em operação não destinada a consumidor final"}},
    {"NFC-e pela internet", 65, [](TEntrada& e) { e.nfe.Ide.indPres = pcInternet; },
     {"717-Rejeição: NFC-e em operação não presencial"}},
    {"NFC-e com IE do substituto", 65, [](TEntrada& e) { e.nfe.Emit.IEST = "123"; },
     {"718-Rejeição: NFC-e não deve informar IE de Substituto Tributário"}},
    {"NFC-e com IE e SUFRAMA do destinatário", 65,
     [](TEntrada& e) {
       e.nfe.Dest.IE = "123";
       e.nfe.Dest.ISUF = "123";
     },
     {"729-Rejeição: NFC-e com informação da IE do destinatário",
      "730-Rejeição: NFC-e com Inscrição Suframa"}},
    {"NFC-e em domicílio sem transportador", 65,
     [](TEntrada& e) {
       e.nfe.Ide.indPres = pcEntregaDomicilio;
       e.nfe.Transp.modFrete = mfContaEmitente;
     },
     {"786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador"}},
    {"NFC-e em domicílio com transportador", 65,
     [](TEntrada& e) {
       e.nfe.Ide.indPres = pcEntregaDomicilio;
       e.nfe.Transp.modFrete = mfContaEmitente;
       Transportador(e);
     },
     {}},
    {"NFC-e em domicílio sem endereço", 65,
     [](TEntrada& e) {
       e.nfe.Ide.indPres = pcEntregaDomicilio;
       Transportador(e);
       e.nfe.Dest.EnderDest.xLgr = " ";
     },
     {"787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário"}},
    {"NFC-e presencial com transportador", 65,
     [](TEntrada& e) {
       e.nfe.Transp.modFrete = mfContaEmitente;
       e.nfe.Transp.Transporta->xNome = "TRANSPORTES LTDA";
     },
     {kNFCeComFrete, "754-Rejeição: NFC-e com dados do Transportador"}},
    {"NFC-e com retenção no transporte", 65,
     [](TEntrada& e) { e.nfe.Transp.retTransp->CFOP = "5353"; },
     {"755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte"}},
    {"NFC-e com veículo, reboque, vagão e balsa", 65,
     [](TEntrada& e) {
       e.nfe.Transp.veicTransp->UF = "SP";
       e.nfe.Transp.Reboque.New();
       e.nfe.Transp.vagao = "V1";
       e.nfe.Transp.balsa = "B1";
     },
     {"756-Rejeição: NFC-e com dados do veículo de Transporte",
      "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte",
      "758-Rejeição: NFC-e com dados do Vagão de Transporte",
      "759-Rejeição: NFC-e com dados da Balsa de Transporte"}},
    {"NFC-e com duplicata", 65, [](TEntrada& e) { Parcela(e, "001", 30, 100); },
     {"760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)"}},
    {"NFC-e sem pagamento", 65, [](TEntrada& e) { e.nfe.pag.Clear(); },
     {kFormasPagamentoNFCe, "865-Rejeição: Total dos pagamentos menor que o total da nota"}},
    {"NFC-e com compra e cana", 65,
     [](TEntrada& e) {
       e.nfe.compra->xPed = "P1";
       e.nfe.cana->fordia.New();
     },
     {"762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)",
      "763-Rejeição: NFC-e com dados de aquisição de Cana"}},
    // Payments.
    {"NFC-e paga a mais sem troco", 65, [](TEntrada& e) { e.nfe.pag[0].vPag = 150; },
     {"866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o "
      "total da nota"}},
    {"NFC-e paga a mais com o troco certo", 65,
     [](TEntrada& e) {
       e.nfe.pag[0].vPag = 150;
       e.nfe.pag.vTroco = 50;
     },
     {}},
    {"NFC-e com troco errado", 65,
     [](TEntrada& e) {
       e.nfe.pag[0].vPag = 150;
       e.nfe.pag.vTroco = 40;
     },
     {"869-Rejeição: Valor do troco incorreto"}},
    {"NF-e paga a mais sem troco", 55, [](TEntrada& e) { e.nfe.pag[0].vPag = 150; },
     {"866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o "
      "total da nota"}},
    {"NFC-e com dois sem pagamento", 65,
     [](TEntrada& e) { Pagamentos(e, fpSemPagamento, 50, 2); },
     {"899-Rejeição: Informado incorretamente o campo meio de pagamento"}},
    {"NFC-e paga a menos", 65, [](TEntrada& e) { e.nfe.pag[0].vPag = 99.99; },
     {"865-Rejeição: Total dos pagamentos menor que o total da nota"}},
    {"devolução com dois pagamentos em dinheiro", 55,
     [](TEntrada& e) {
       e.nfe.Ide.finNFe = fnDevolucao;
       e.nfe.Ide.NFref.New().refNFe = kChave55 + 3;
       Pagamentos(e, fpDinheiro, 50, 2);
     },
     {"871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento",
      "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"}},
    {"NFC-e 3.10 paga pelo total", 65, [](TEntrada& e) { e.nfe.infNFe.Versao = 3.10; }, {}},
    {"NFC-e 3.10 paga a mais", 65,
     [](TEntrada& e) {
       e.nfe.infNFe.Versao = 3.10;
       e.nfe.pag[0].vPag = 150;
       e.nfe.pag.vTroco = 50;
     },
     {"767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"}},
};

TEST(NFeValidarRegras, TransporteCobrancaPagamentosENFCe) { ConferirValidarRegras(kTransportePagamentos); }

// ---- The frame ----------------------------------------------------------------------------------

TEST(NFeValidarRegras, TextoCompletoDeUmaFalha) {
  TEntrada e = Base(55);
  e.nfe.Ide.dEmi = rtl::IncDay(e.agora, -31);
  TNFeValidarRegras regras(e.nfe, e.conf);
  EXPECT_FALSE(regras.Validar(e.agora));
  EXPECT_EQ(regras.Erros(),
            "Erro(s) nas Regras de negócios da NF-e: 123\r\n"
            "228-Rejeição: Data de Emissão muito atrasada\r\n");

  // Each run starts from an empty text: the same note gives the same text, and a note that
  // passes leaves nothing behind.
  EXPECT_FALSE(regras.Validar(e.agora));
  EXPECT_EQ(regras.Erros(),
            "Erro(s) nas Regras de negócios da NF-e: 123\r\n"
            "228-Rejeição: Data de Emissão muito atrasada\r\n");
  EXPECT_TRUE(regras.Validar(rtl::IncDay(e.agora, -30)));
  EXPECT_EQ(regras.Erros(), "");
}

}  // namespace
}  // namespace nfe
