// The dataset contract of the DANFE, event and voiding templates: names, fields, types,
// sizes, creation and registration order.
#include "printing/templates/danfe_fr_internal.h"

#include <iterator>

#include "platform/db/mem_table.h"
#include "platform/rtl/strings.h"

namespace printing {

namespace {

using db::TFieldType;
constexpr TFieldType T = TFieldType::ftString, F = TFieldType::ftFloat, I = TFieldType::ftInteger,
                     B = TFieldType::ftBoolean, D = TFieldType::ftDateTime, L = TFieldType::ftBlob;

const TCampoDataSet kIdentificacao[] = {
    {"Id", T, 44},       {"Versao", F, 0},     {"Chave", T, 60},     {"cUF", T, 2},
    {"cNF", T, 9},       {"NatOp", T, 60},     {"IndPag", T, 1},     {"Mod_", T, 2},
    {"Serie", T, 3},     {"NNF", T, 11},       {"DEmi", T, 19},      {"DSaiEnt", T, 10},
    {"TpNF", T, 1},      {"CMunFG", T, 7},     {"TpImp", T, 1},      {"TpEmis", T, 1},
    {"CDV", T, 1},       {"TpAmb", T, 1},      {"FinNFe", T, 1},     {"ProcEmi", T, 1},
    {"VerProc", T, 6},   {"HoraSaida", T, 10}, {"MensagemFiscal", T, 200},
    {"URL", T, 1000},    {"xPed", T, 20}};

const TCampoDataSet kEmitente[] = {
    {"CNPJ", T, 18},  {"XNome", T, 60},   {"XFant", T, 60}, {"XLgr", T, 60},
    {"Nro", T, 60},   {"XCpl", T, 60},    {"XBairro", T, 60}, {"CMun", T, 7},
    {"XMun", T, 60},  {"UF", T, 2},       {"CEP", T, 9},    {"CPais", T, 4},
    {"XPais", T, 60}, {"Fone", T, 17},    {"IE", T, 15},    {"IM", T, 15},
    {"IEST", T, 15},  {"CRT", T, 1},      {"DESCR_CST", T, 30}, {"DADOS_ENDERECO", T, 1000}};

const TCampoDataSet kDestinatario[] = {
    {"CNPJCPF", T, 20}, {"XNome", T, 60}, {"XLgr", T, 60},  {"Nro", T, 60},
    {"XCpl", T, 60},    {"XBairro", T, 60}, {"CMun", T, 7}, {"XMun", T, 60},
    {"UF", T, 2},       {"CEP", T, 9},    {"CPais", T, 4},  {"XPais", T, 60},
    {"Fone", T, 17},    {"IE", T, 18},    {"Consumidor", T, 400}};

const TCampoDataSet kDadosProdutos[] = {
    {"CProd", T, 60},          {"cEAN", T, 60},          {"XProd", T, 120},
    {"infAdProd", T, 1000},    {"NCM", T, 9},            {"EXTIPI", T, 8},
    {"genero", T, 8},          {"CFOP", T, 4},           {"UCom", T, 6},
    {"QCom", F, 0},            {"VUnCom", F, 0},         {"VProd", T, 18},
    {"cEANTrib", T, 60},       {"UTrib", T, 6},          {"QTrib", F, 0},
    {"vUnTrib", F, 0},         {"vFrete", T, 18},        {"vOutro", T, 18},
    {"vSeg", T, 18},           {"vDesc", T, 18},         {"ORIGEM", T, 1},
    {"CST", T, 3},             {"vBC", T, 18},           {"pICMS", T, 18},
    {"vICMS", T, 18},          {"vIPI", T, 18},          {"vIPIDevol", T, 18},
    {"pIPI", T, 18},           {"VTotTrib", T, 18},      {"ChaveNFe", T, 50},
    {"vISSQN", T, 18},         {"vBcISSQN", T, 18},      {"vBcST", T, 18},
    {"pMVAST", T, 18},         {"pICMSST", T, 18},       {"vICMSST", T, 18},
    {"DescricaoProduto", T, 10000}, {"Unidade", T, 14},  {"Quantidade", T, 50},
    {"ValorUnitario", T, 50},  {"ValorLiquido", T, 18},  {"ValorAcrescimos", T, 18},
    {"ValorDescontos", T, 18}, {"xPed", T, 15},          {"nItemPed", T, 6},
    {"VTribChave", T, 30},     {"VTribFed", F, 0},       {"VTribEst", F, 0},
    {"VTribMun", F, 0}};

const TCampoDataSet kParametros[] = {
    {"poscanhoto", T, 1},           {"ResumoCanhoto", T, 200},  {"Mensagem0", T, 60},
    {"Imagem", T, 256},             {"Sistema", T, 300},        {"Usuario", T, 60},
    {"Site", T, 60},                {"Email", T, 60},           {"Desconto", T, 60},
    {"TotalLiquido", T, 60},        {"ChaveAcesso_Descricao", T, 90},
    {"Contingencia_ID", T, 36},     {"Contingencia_Descricao", T, 60},
    {"Contingencia_Valor", T, 60},  {"LinhasPorPagina", I, 0},  {"LogoExpandido", T, 1},
    {"DESCR_CST", T, 30},           {"ConsultaAutenticidade", T, 300},
    {"sDisplayFormat", T, 25},      {"iFormato", I, 0},         {"Casas_qCom", I, 0},
    {"Casas_vUnCom", I, 0},         {"Mask_qCom", T, 30},       {"Mask_vUnCom", T, 30},
    {"LogoCarregado", L, 0},        {"QrCodeCarregado", L, 1000}, {"QrCodeLateral", T, 1},
    {"ImprimeEm1Linha", T, 1},      {"ImprimeEmDuasLinhas", T, 1},
    {"DescricaoViaEstabelec", T, 30}, {"QtdeItens", I, 0},
    {"ExpandirDadosAdicionaisAuto", T, 1}, {"ImprimeDescAcrescItem", I, 0},
    {"nProt", T, 30},               {"dhRecbto", D, 0},         {"poscanhotolayout", T, 1},
    {"ExibeICMSDesoneradoComoDesconto", B, 0}};

const TCampoDataSet kDuplicatas[] = {{"NDup", T, 60}, {"DVenc", T, 10}, {"VDup", F, 0},
                                     {"ChaveNFe", T, 50}};

const TCampoDataSet kCalculoImposto[] = {
    {"VBC", F, 0},       {"VICMS", F, 0},      {"VBCST", F, 0},      {"VST", F, 0},
    {"VProd", F, 0},     {"VFrete", F, 0},     {"VSeg", F, 0},       {"VDesc", F, 0},
    {"vICMSDeson", F, 0}, {"VII", F, 0},       {"VIPI", F, 0},       {"VPIS", F, 0},
    {"VCOFINS", F, 0},   {"VOutro", F, 0},     {"VNF", F, 0},        {"VTotTrib", F, 0},
    {"VTribPerc", F, 0}, {"VTribFonte", T, 100}, {"vTotPago", F, 0}, {"vNFTot", F, 0},
    {"vCBS", F, 0},      {"vIBS", F, 0},       {"vIS", F, 0},        {"vTroco", F, 0},
    {"ValorApagar", F, 0}, {"VFCP", F, 0},     {"VFCPST", F, 0},     {"VFCPSTRet", F, 0},
    {"VIPIDevol", F, 0}, {"VTribChave", T, 30}, {"VTribFed", F, 0},  {"VTribEst", F, 0},
    {"VTribMun", F, 0}};

const TCampoDataSet kTransportador[] = {{"ModFrete", T, 20}, {"CNPJCPF", T, 18},
                                        {"XNome", T, 60},    {"IE", T, 15},
                                        {"XEnder", T, 60},   {"XMun", T, 60},
                                        {"UF", T, 2}};

const TCampoDataSet kVeiculo[] = {{"PLACA", T, 8}, {"UF", T, 2}, {"RNTC", T, 20}};

const TCampoDataSet kVolumes[] = {{"QVol", F, 0},  {"Esp", T, 60},   {"Marca", T, 60},
                                  {"NVol", T, 60}, {"PesoL", F, 0},  {"PesoB", F, 0}};

const TCampoDataSet kISSQN[] = {{"vSERV", F, 0}, {"vBC", F, 0}, {"vISS", F, 0},
                                {"vDescIncond", F, 0}, {"vISSRet", F, 0}};

const TCampoDataSet kFatura[] = {{"iForma", I, 0}, {"Pagamento", T, 20}, {"nFat", T, 60},
                                 {"vOrig", F, 0},  {"vDesc", F, 0},      {"vLiq", F, 0}};

const TCampoDataSet kLocal[] = {
    {"CNPJ", T, 18},   {"XLgr", T, 60}, {"Nro", T, 60},  {"XCpl", T, 60}, {"XBairro", T, 60},
    {"CMun", T, 7},    {"XMun", T, 60}, {"UF", T, 2},    {"XNome", T, 60}, {"CEP", T, 9},
    {"CPais", T, 4},   {"XPais", T, 60}, {"Fone", T, 17}, {"IE", T, 15}};

const TCampoDataSet kInformacoesAdicionais[] = {{"OBS", T, 6900}, {"LinhasOBS", I, 0},
                                                {"MensagemSEFAZ", T, 200}};

const TCampoDataSet kPagamento[] = {{"tPag", T, 50}, {"vPag", F, 0}, {"vTroco", F, 0},
                                    {"CNPJ", T, 50}, {"tBand", T, 50}, {"cAut", T, 20}};

}  // namespace

// Defined at each fill, not at construction.
const TCampoDataSet kEventos[] = {
    {"DescricaoTipoEvento", T, 150}, {"Modelo", T, 2},      {"Serie", T, 3},
    {"Numero", T, 9},               {"MesAno", T, 5},      {"Barras", T, 44},
    {"ChaveAcesso", T, 60},         {"cOrgao", I, 0},      {"tpAmb", T, 100},
    {"dhEvento", D, 0},             {"TipoEvento", T, 6},  {"DescEvento", T, 100},
    {"nSeqEvento", I, 0},           {"versaoEvento", T, 10}, {"cStat", I, 0},
    {"xMotivo", T, 100},            {"nProt", T, 20},      {"dhRegEvento", D, 0},
    {"xJust", L, 0},                {"xCondUso", L, 0},    {"xCorrecao", L, 0}};
const int kEventosQuantidade = static_cast<int>(std::size(kEventos));

const TCampoDataSet kInutilizacao[] = {
    {"ID", T, 44},       {"CNPJ", T, 20},     {"nProt", T, 20},   {"Modelo", I, 0},
    {"Serie", I, 0},     {"Ano", I, 0},       {"nNFIni", I, 0},   {"nNFFin", I, 0},
    {"xJust", T, 50},    {"versao", T, 20},   {"TpAmb", T, 32},   {"verAplic", T, 20},
    {"cStat", I, 0},     {"xMotivo", T, 50},  {"cUF", T, 2},      {"dhRecbto", D, 0}};
const int kInutilizacaoQuantidade = static_cast<int>(std::size(kInutilizacao));

const std::vector<TDefinicaoDataSet>& DefinicoesDataSets() {
  static const std::vector<TDefinicaoDataSet> defs = [] {
    auto d = [](const char* nome, const TCampoDataSet* campos, std::size_t n) {
      return TDefinicaoDataSet{nome, campos, static_cast<int>(n)};
    };
    return std::vector<TDefinicaoDataSet>{
        d("Identificacao", kIdentificacao, std::size(kIdentificacao)),
        d("Emitente", kEmitente, std::size(kEmitente)),
        d("Destinatario", kDestinatario, std::size(kDestinatario)),
        d("DadosProdutos", kDadosProdutos, std::size(kDadosProdutos)),
        d("Parametros", kParametros, std::size(kParametros)),
        d("Duplicatas", kDuplicatas, std::size(kDuplicatas)),
        d("CalculoImposto", kCalculoImposto, std::size(kCalculoImposto)),
        d("Transportador", kTransportador, std::size(kTransportador)),
        d("Veiculo", kVeiculo, std::size(kVeiculo)),
        d("Volumes", kVolumes, std::size(kVolumes)),
        d("Eventos", nullptr, 0),
        d("ISSQN", kISSQN, std::size(kISSQN)),
        d("Fatura", kFatura, std::size(kFatura)),
        d("LocalRetirada", kLocal, std::size(kLocal)),
        d("LocalEntrega", kLocal, std::size(kLocal)),
        d("InformacoesAdicionais", kInformacoesAdicionais, std::size(kInformacoesAdicionais)),
        d("Pagamento", kPagamento, std::size(kPagamento)),
        d("Inutilizacao", nullptr, 0)};
  }();
  return defs;
}

const std::vector<const char*>& OrdemRegistro() {
  static const std::vector<const char*> ordem = {
      "Identificacao", "Emitente",     "Destinatario", "DadosProdutos", "CalculoImposto",
      "Transportador", "Veiculo",      "Volumes",      "Eventos",       "ISSQN",
      "Fatura",        "LocalRetirada", "LocalEntrega", "InformacoesAdicionais",
      "Pagamento",     "Parametros",   "Duplicatas",   "Inutilizacao"};
  return ordem;
}

void DefinirCampos(db::TMemTable& t, const TCampoDataSet* campos, int quantidade) {
  t.Close();
  // The definitions are always the same list: added on the first fill, kept afterwards.
  if (t.FieldDefs().empty())
    for (int i = 0; i < quantidade; ++i) t.AddFieldDef(campos[i].Nome, campos[i].Tipo, campos[i].Tamanho);
  t.CreateDataSet();
}

void GravarTexto(db::TDataSet& t, const char* campo, const std::string& valor) {
  db::TField& f = t.FieldByName(campo);
  f.SetAsString(f.Size() > 0 ? rtl::UTF8Copy(valor, 1, f.Size()) : valor);
}

}  // namespace printing
