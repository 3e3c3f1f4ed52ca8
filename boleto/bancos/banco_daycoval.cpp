#include "boleto/bancos/banco_daycoval.h"

#include <algorithm>
#include <iterator>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// --- Codes --------------------------------------------------------------------------------

constexpr TOcorrenciaBanco kOcorrenciasDaycoval[] = {
    Ocorrencia(1, toRetornoEntradaConfirmadaNaCip, "01 Entrada Confirmada na CIP"),
    Ocorrencia(2, toRetornoRegistroConfirmado, "02 Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03 Entrada Rejeitada"),
    Ocorrencia(5, toRetornoAlteracaoSeuNumero, "05 Campo Livre Alterado"),
    SoLeitura(22, toRetornoAlteracaoSeuNumero),
    Ocorrencia(6, toRetornoLiquidado, "06 Liquidação Normal"),
    Ocorrencia(8, toRetornoLiquidadoEmCartorio, "08 Liquidação em Cartório"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09 Baixa Automática"),
    Ocorrencia(10, toRetornoBaixaPorTerSidoLiquidado, "10 Baixa pôr ter sido liquidado"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12 Confirma Abatimento"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13 Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14 Vencimento Alterado"),
    Ocorrencia(15, toRetornoBaixaRejeitada, "15 Baixa Rejeitada"),
    Ocorrencia(16, toRetornoInstrucaoRejeitada, "16 Instrução Rejeitada"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19 Confirma Recebimento de Ordem de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20 Confirma Recebimento de Ordem de Sustação"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23 Título enviado para Cartório"),
    Ocorrencia(24, toRetornoRecebimentoInstrucaoNaoProtestar, "24 Confirma recebimento de ordem de não protestar"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28 Débito de tarifas/custas – Correspondentes"),
    SoLeitura(40, toRetornoDebitoTarifas),
    SoLeitura(96, toRetornoDebitoTarifas),
    SoLeitura(97, toRetornoDebitoTarifas),
    SoLeitura(98, toRetornoDebitoTarifas),
    SoLeitura(99, toRetornoDebitoTarifas),
    Ocorrencia(43, toRetornoProtestado, "43 Baixado por ter sido protestado"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasDaycoval{
    .Comum = kOcorrenciasDaycoval,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// The movement codes the detail writes (and reads back).
constexpr TOcorrenciaBanco kMovimentosDaycoval[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(7, toRemessaAlterarUsoEmpresa),
    Ocorrencia(8, toRemessaAlterarSeuNumero),
    Ocorrencia(9, toRemessaProtestar),
    SoEscrita(10, toRemessaNaoProtestar),
    SoEscrita(11, toRemessaDispensarJuros),
    SoEscrita(18, toRemessaSustarProtesto),
    SoLeitura(10, toRemessaCancelarInstrucaoProtesto),
    SoLeitura(11, toRemessaProtestoFinsFalimentares),
    SoLeitura(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(30, toRemessaExcluirSacadorAvalista),
    SoLeitura(31, toRemessaOutrasAlteracoes),
    SoLeitura(34, toRemessaBaixaporPagtoDiretoCedente),
    SoLeitura(35, toRemessaCancelarInstrucao),
    SoLeitura(37, toRemessaAlterarVencimentoSustarProtesto),
    SoLeitura(38, toRemessaCedenteDiscordaSacado),
    SoLeitura(47, toRemessaCedenteSolicitaDispensaJuros),
};
constexpr TTabelaOcorrencias kTabelaMovimentosDaycoval{
    .Comum = kMovimentosDaycoval,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosDaycoval{
    .Nome = "Banco Daycoval",
    .Numero = 707,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 3,
    .TamanhoNumeroDocumento = 10,
    .Ocorrencias = &kTabelaOcorrenciasDaycoval,
    .MovimentosLidos = &kTabelaMovimentosDaycoval,
    .MovimentosEscritos = &kTabelaMovimentosDaycoval,
};

constexpr TMotivoLetra kMotivosBaixaDaycoval[] = {
    {"05", "05-Solicitação de baixa para título já baixado ou liquidado"},
    {"06", "06-Solicitação de baixa para título não registrado no sistema"},
    {"08", "08-Solicitação de baixa para título em float"},
};

constexpr TMotivoLetra kMotivosInstrucaoDaycoval[] = {
    {"04", "04-Data de Vencimento não numérica ou inválida"},
    {"05", "05-Data de vencimento inválida ou fora do prazo mínimo"},
    {"14", "14-Registro em duplicidade"},
    {"19", "19-Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20-Campo livre informado"},
    {"21", "21-Título não registrado no sistema"},
    {"22", "22-Título baixada ou liquidado"},
    {"26", "26-Espécie de documento inválida"},
    {"27", "27-Instrução não aceita, pôr não ter sido emitida ordem de protesto ao cartório"},
    {"28", "28-Título tem instrução de cartório ativa"},
    {"29", "29-Título não tem instrução de cartório ativa"},
    {"30", "30-Existe instrução de não protestar, ativa para o título"},
    {"36", "36-Valor de permanência (mora) não numérico"},
    {"37", "37-Título Descontado Instrução não permitida para a carteira"},
    {"38", "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {"39", "39-Título em cartório"},
    {"40", "40-Instrução recusada - cobrança vinculada / caucionada"},
    {"44", "44-Título zerado ou em brancos ou não numérico na remessa"},
    {"99", "99-Ocorrência desconhecida na remessa"},
};

constexpr TMotivoLetra kMotivosEntradaDaycoval[] = {
    {"03", "03-CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {"04", "04-Sigla do Estado inválida"},
    {"05", "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {"06", "06-Código do Banco inválido"},
    {"08", "08-Nome do sacado não informado"},
    {"10", "10-Logradouro não informado"},
    {"14", "14-Registro em duplicidade"},
    {"19", "19-Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20-Valor de IOF não numérico"},
    {"21", "21-Movimento para título não cadastrado no sistema"},
    {"22", "22-Valor de desconto + abatimento maior que o valor do título"},
    {"25", "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {"26", "26-Espécies de documento inválida (difere de 01...10,13 e 99)"},
    {"27", "27-Data de emissão do título inválida"},
    {"28", "28-Seu número não informado"},
    {"29", "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {"30", "30-Valor do título não numérico ou inválido"},
    {"36", "36-Valor de permanência não numérico"},
    {"37", "37-Valor de permanência inconsistente, pois, dentro de um  mês, será maior que o valor do título"},
    {"38", "38-Valor de desconto/abatimento não numérico ou inválido"},
    {"39", "39-Valor de abatimento não numérico"},
    {"42", "42-Título já existente em nossos registros. Nosso número não aceito"},
    {"43", "43-Título enviado em duplicidade nesse movimento"},
    {"44", "44-Título zerado ou em branco; ou não numérico na remessa"},
    {"46", "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente."},
    {"51", "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {"52", "52-Sacador/Avalista não informado"},
    {"53", "53-Prazo de vencimento do título excede ao da contratação"},
    {"54", "54-Banco informado não é nosso correspondente 140-142"},
    {"55", "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {"56", "56-Nosso número no correspondente não foi informado"},
    {"57", "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para "
           "protesto inválido."},
    {"58", "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {"60", "60-CNPJ/CPF do sacado inválido – título recusado"},
    {"87", "87-Excede Prazo máximo entre emissão e vencimento"},
    {"99", "99-Título não acatado pelo banco – entrar em contato Gerente da conta"},
    {"AA", "AA-Serviço de Cobrança inválido"},
    {"AB", "AB-Nossa Carteira inválida"},
    {"AE", "AE-Título não possui abatimento"},
    {"AG", "AG-Movimento não permitido – Título à vista ou contra apresentação"},
    {"AI", "AI-Nossa Cobrança inválida"},
    {"AJ", "AJ-Modalidade com bancos correspondentes inválida"},
    {"AK", "AK-Título pertence a outro cliente"},
    {"AL", "AL-Sacado impedido de entrar nesta cobrança"},
    {"AU", "AU-Data de ocorrência inválida"},
    {"AV", "AV-Valor de tarifa de cobrança inválida"},
    {"AX", "AX-Título em pagamento parcial"},
    {"AY", "AY-Título deve estar em aberto e vencido para acatar protesto"},
    {"BC", "BC-Análise gerencial-sacado inválido p/operação crédito"},
    {"BD", "BD-Análise gerencial-sacado inadimplente"},
    {"BE", "BE-Análise gerencial-sacado difere do exigido"},
    {"BF", "BF-Análise gerencial-vencto excede vencto da operação de crédito"},
    {"BG", "BG-Análise gerencial-sacado com baixa liquidez"},
    {"BH", "BH-Análise gerencial-sacado excede concentração"},
    {"CB", "CB-Título possui protesto efetivado/a efetivar hoje"},
    {"CC", "CC-Valor de iof incompatível com a espécie documento"},
    {"CD", "CD-Efetivação de protesto sem agenda válida"},
    {"CE", "CE-Título não aceito - pessoa física"},
    {"CF", "CF-Excede prazo máximo da entrada ao vencimento"},
    {"CG", "CG-Título não aceito – por análise gerencial"},
    {"CH", "CH-Título em espera – em análise pelo banco"},
    {"CJ", "CJ-Análise gerencial-vencto do titulo abaixo przcurto"},
    {"CK", "CK-Análise gerencial-vencto do titulo abaixo przlongo"},
    {"CS", "CS-Título rejeitado pela checagem de duplicatas"},
    {"CT", "CT-Título já baixado"},
    {"DA", "DA-Análise gerencial – Entrada de Título Descontado com limite cancelado"},
    {"DB", "DB-Análise gerencial – Entrada de Título Descontado com limite vencido"},
    {"DC", "DC-Análise gerencial - cedente com limite cancelado"},
    {"DD", "DD-Análise gerencial – cedente é sacado e teve seu limite cancelado"},
    {"DE", "DE-Análise gerencial - apontamento no Serasa"},
    {"DG", "DG-Endereço sacador/avalista não informado"},
    {"DH", "DH-Cep do sacador/avalista não informado"},
    {"DI", "DI-Cidade do sacador/avalista não informado"},
    {"DJ", "DJ-Estado do sacador/avalista inválido ou n informado"},
    {"DM", "DM-Cliente sem Código de Flash cadastrado no cobrador"},
    {"DN", "DN-Título Descontado com Prazo ZERO – Recusado"},
    {"DO", "DO-Título em Prejuízo"},
    {"DP", "DP-Data de Referência menor que a Data de Emissão do Título"},
    {"DT", "DT-Nosso Número do Correspondente não deve ser informado"},
    {"EB", "EB-HSBC não aceita endereço de sacado com mais de 38 caracteres"},
};

// The carteiras whose check digit leaves the agency out.
constexpr std::string_view kCarteirasSemAgenciaDaycoval[] = {"116", "117", "119", "134", "135", "136",
                                                             "104", "147", "105", "212", "166", "113",
                                                             "126", "131", "145", "150", "168"};

// --- Records ------------------------------------------------------------------------------

constexpr TCampoCnab kHeader400Daycoval[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Identificação do serviço"},
    {27, 46, 'X', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kDetalhe400Daycoval[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, '9', "CNPJ/CPF da empresa"},
    {18, 37, 'X', "Código da empresa"},
    {38, 62, 'X', "Seu número"},
    {63, 70, '9', "Nosso número"},
    {71, 83, 'X', "Uso do banco"},
    {84, 107, 'X', "Brancos"},
    {108, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número / número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Zeros"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 218, '9', "Zeros"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 264, 'X', "Nome do sacado"},
    {265, 274, 'X', "Brancos"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'Z', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 381, 'X', "Sacador/avalista"},
    {382, 391, 'X', "Brancos"},
    {392, 393, '9', "Dias para protesto"},
    {394, 394, '9', "Zero"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kMensagem400Daycoval[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 2, '9', "Zero"},
    {3, 278, 'X', "Mensagens"},
    {279, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kNFe400Daycoval[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 16, 'X', "Número da NF-e"},
    {17, 29, '9', "Valor da NF-e"},
    {30, 37, '9', "Data de emissão da NF-e"},
    {38, 81, '9', "Chave da NF-e"},
    {82, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400Daycoval[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Daycoval[] = {
    {"Header", 400, Marca400('0'), kHeader400Daycoval},
    {"Transação", 400, Marca400('1'), kDetalhe400Daycoval},
    {"Mensagem", 400, Marca400('2'), kMensagem400Daycoval},
    {"NF-e", 400, Marca400('4'), kNFe400Daycoval},
    {"Trailer", 400, Marca400('9'), kTrailer400Daycoval},
};

// A part of the free field at its width: zeros on the left, never cut (a longer part makes the
// field refused).
std::string ParteCampoLivre(const std::string& parte, int largura) {
  return static_cast<int>(parte.size()) >= largura ? parte : ZerosEsquerda(parte, largura);
}

}  // namespace

TRUViBancoDaycoval::TRUViBancoDaycoval(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosDaycoval) {}

std::span<const TRegistroCnab> TRUViBancoDaycoval::RegistrosCnab() const { return kRegistros400Daycoval; }

std::string TRUViBancoDaycoval::GetLocalPagamento() { return "Pagavel em toda rede bancaria"; }

std::string TRUViBancoDaycoval::MontarCarteiraNossoNumero(TRUViTitulo& titulo) {
  const std::string nossoNumero = ZerosEsquerda(titulo.NossoNumero(), fpTamanhoMaximoNossoNum);
  const bool semAgencia = std::find(std::begin(kCarteirasSemAgenciaDaycoval), std::end(kCarteirasSemAgenciaDaycoval),
                                    titulo.Carteira()) != std::end(kCarteirasSemAgenciaDaycoval);
  return (semAgencia ? "" : Cedente().Agencia()) + titulo.Carteira() + nossoNumero;
}

std::string TRUViBancoDaycoval::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string texto = MontarCarteiraNossoNumero(titulo);
  int soma = 0;
  int peso = 2;
  for (auto it = texto.rbegin(); it != texto.rend(); ++it) {
    if (*it >= '0' && *it <= '9') {
      const int produto = (*it - '0') * peso;
      soma += produto > 9 ? produto / 10 + produto % 10 : produto;
    }
    peso = peso == 2 ? 1 : 2;
  }
  const int resto = soma % 10;
  return std::to_string(resto == 0 ? 0 : 10 - resto);
}

std::string TRUViBancoDaycoval::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ParteCampoLivre(c.Agencia(), 4) + ParteCampoLivre(titulo.Carteira(), 3) + ParteCampoLivre(c.Operacao, 7) +
         ZerosEsquerda(titulo.NossoNumero(), 10) + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoDaycoval::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  std::string texto = titulo.Carteira() + ZerosEsquerda(titulo.NossoNumero(), fpTamanhoMaximoNossoNum);
  if (texto.size() >= 3) texto.insert(3, "/");
  if (texto.size() >= 14) texto.insert(14, "-");
  return texto + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoDaycoval::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoDaycoval::MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) {
  if (titulo.Mensagem.Count() == 0) return "";
  std::string linhas;
  for (int i = 0; i < 4 && i < titulo.Mensagem.Count(); ++i) {
    const std::string l = rtl::UTF8Copy(titulo.Mensagem[i], 1, 69);
    linhas += l + std::string(static_cast<std::size_t>(69 - rtl::UTF8Length(l)), ' ');
  }
  return MontarRegistro(kRegistros400Daycoval[2], {"2", "0", linhas, "", std::to_string(registros)});
}

TRUViTipoOcorrencia TRUViBancoDaycoval::CodOcorrenciaToTipo(int codOcorrencia) {
  return LerCodigo(kTabelaOcorrenciasDaycoval, codOcorrencia);
}

std::string TRUViBancoDaycoval::TipoOcorrenciaToCod(TRUViTipoOcorrencia tipo) {
  return EscreverCodigo(kTabelaOcorrenciasDaycoval, tipo);
}

std::string TRUViBancoDaycoval::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  // "02" stands for every kind without a row; describing them as a confirmed entry would be false.
  return DescricaoDoTipoListado(kTabelaOcorrenciasDaycoval, LayoutRemessa(), tipo);
}

std::string TRUViBancoDaycoval::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  std::span<const TMotivoLetra> tabela;
  switch (tipo) {
    case toRetornoBaixaRejeitada: tabela = kMotivosBaixaDaycoval; break;
    case toRetornoInstrucaoRejeitada: tabela = kMotivosInstrucaoDaycoval; break;
    case toRetornoRegistroRecusado: tabela = kMotivosEntradaDaycoval; break;
    default: return "";
  }
  const TMotivoLetra* m = ProcurarMotivo(tabela, codMotivo);
  return m ? std::string(m->Texto) : codMotivo + "-Motivo desconhecido";
}

void TRUViBancoDaycoval::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(kRegistros400Daycoval[0],
                                            {"01REMESSA01", "COBRANCA", c.CodigoCedente, c.NomeCedente, "707",
                                             "BANCO DAYCOVAL", DataCnab(Agora(), "ddmmyy"), "", "1"})));
}

void TRUViBancoDaycoval::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  static constexpr TEspecieBanco kEspeciesDaycoval[] = {{"DM", "01"}, {"RC", "05"}, {"DS", "12"}, {"OU", "99"}};
  const std::string especie = CodigoEspecie(kEspeciesDaycoval, rtl::UpperCase(titulo.EspecieDoc));
  if (rtl::UTF8Length(especie) != 2)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) + ": espécie \"" + especie +
                      "\" sem código de 2 caracteres");
  const std::string parte = ZerosEsquerda(titulo.NossoNumero(), fpTamanhoMaximoNossoNum).substr(2, 8);
  std::string carteira = "6";
  std::string usoBanco;
  if (fpLayoutVersaoLote == 3) {
    carteira = "3";
  } else if (fpLayoutVersaoLote == 4) {
    carteira = "4";
    usoBanco = "00000" + parte;
  }
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "03";
  const std::string endereco = s.Logradouro + " " + s.Numero + " " + s.Complemento;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Daycoval[1],
      {"1", ZerosEsquerda(DefineTipoInscricaoCedente(), 2), Documento(c.CNPJCPF()), c.CodigoCedente, titulo.SeuNumero,
       parte, usoBanco, "", carteira, movimento, titulo.NumeroDocumento.empty() ? titulo.SeuNumero : titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "707", "0", especie, "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), "0", "0", DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), "0", pessoa, Documento(s.CNPJCPF), s.NomeSacado, "", endereco, s.Bairro,
       rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista, "", "0", "0",
       std::to_string(remessa.Count() + 1)})));
  const std::string mensagem = MontaInstrucoesCNAB400(titulo, remessa.Count() + 1);
  if (!mensagem.empty()) remessa.Add(rtl::UpperCase(mensagem));
  for (int i = 0; i < titulo.ListaDadosNFe.Count(); ++i) {
    const TRUViDadosNFe& nfe = titulo.ListaDadosNFe.Items(i);
    remessa.Add(MontarRegistro(kRegistros400Daycoval[3],
                               {"4", nfe.NumNFe, Centavos(nfe.ValorNFe), DataCnab(nfe.EmissaoNFe, "ddmmyyyy"),
                                nfe.ChaveNFe, "", std::to_string(remessa.Count() + 1)}));
  }
}

void TRUViBancoDaycoval::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400Daycoval[4], {"9", "", std::to_string(remessa.Count() + 1)}));
}

std::pair<int, int> TRUViBancoDaycoval::PosicaoNossoNumeroRetorno() const {
  const bool completo = Boleto().LerNossoNumeroCompleto;
  switch (fpLayoutVersaoArquivo) {
    case 3: return completo ? std::pair{86, 10} : std::pair{63, 8};
    case 4: return completo ? std::pair{84, 10} : std::pair{63, 8};
    // Version 6, and the versions the bank does not name, which the remittance writes as 6.
    default: return completo ? std::pair{63, 11} : std::pair{63, 10};
  }
}

void TRUViBancoDaycoval::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  ExigirDetalheRetorno(boleto, retorno);
  const std::string codigo = TextoTrim(header, 27, 46);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  const std::string_view primeira = retorno[1];
  const int64_t inscricao = Inteiro(primeira, 2, 3);
  const std::string documento = inscricao == 1 ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && ZerosEsquerda(codigo, 20) != ZerosEsquerda(cedente.CodigoCedente, 20))
    throw rtl::Exception("Código da Empresa do arquivo inválido.");
  cedente.TipoInscricao = inscricao == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente = nome;
  }

  const auto [coluna, largura] = PosicaoNossoNumeroRetorno();
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  fpTamanhoMaximoNossoNum = std::max(fpTamanhoMaximoNossoNum, largura);
  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 116 + fpTamanhoNumeroDocumento);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.SetNossoNumero(Texto(linha, coluna, coluna + largura - 1));
    t.SetCarteira(Texto(linha, 83, 85));
    t.NossoNumeroCorrespondente = Texto(linha, 95, 107);
    switch (Coluna(linha, 108, 108).empty() ? ' ' : Coluna(linha, 108, 108)[0]) {
      case '1': t.CaracTitulo = tcSimples; break;
      case '2': t.CaracTitulo = tcVinculada; break;
      case '3': t.CaracTitulo = tcCaucionada; break;
      case '4': t.CaracTitulo = tcDescontada; break;
      case '5': t.CaracTitulo = tcDiretaEspecial; break;
      default: break;
    }
    t.Liquidacao.Banco = static_cast<int>(Inteiro(linha, 166, 168, -1));
    t.Liquidacao.Agencia = Texto(linha, 169, 172);
    t.Liquidacao.Origem.clear();
    t.Liquidacao.FormaPagto.clear();
    for (int c = 378; c <= 384; c += 2) {
      const std::string motivo = TextoTrim(linha, c, c + 1);
      if (motivo.empty() || motivo == "00") continue;
      t.MotivoRejeicaoComando.Add(motivo);
      t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
  }
}

std::string TRUViBancoDaycoval::CalcularNomeArquivoRemessa() {
  const TRUViBoleto& boleto = Boleto();
  if (!rtl::Trim(boleto.NomeArqRemessa).empty()) return CaminhoArquivo(boleto.DirArqRemessa, boleto.NomeArqRemessa);
  const std::string base = "2HQ" + rtl::FormatDateTime("ddmm", boleto.MomentoRemessa());
  for (int n = 1; n <= 9999; ++n) {
    const std::string nome = CaminhoArquivo(boleto.DirArqRemessa, base + std::to_string(n) + ".txt");
    if (!rtl::FileExists(nome)) return nome;
  }
  throw ERUViBoleto("Não há nome livre para a remessa do " + fpNome + " em " + boleto.DirArqRemessa + ": " + base +
                    "1.txt a " + base + "9999.txt já existem");
}

}  // namespace boleto
