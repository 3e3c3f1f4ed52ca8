#include "boleto/bancos/banco_asbace.h"

#include <algorithm>
#include <iterator>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences of the two banks (positions 109-110 of the CNAB 400 return, 16-17 of
// segment T), with the banks' descriptions.
constexpr TOcorrenciaBanco kOcorrenciasComunsASBACELinhas[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(4, toRetornoTransferenciaCarteiraEntrada, "04-Transferência de Carteira - Entrada"),
    Ocorrencia(5, toRetornoTransferenciaCarteiraBaixa, "05-Transferencia Carteira - Baixa"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidação"),
    Ocorrencia(7, toRetornoRecebimentoInstrucaoConcederDesconto, "07-Confirmação do Recebimento da Instrução de Desconto"),
    Ocorrencia(8, toRetornoRecebimentoInstrucaoCancelarDesconto, "08-Confirmação do Recebimento do Cancelamento do Desconto"),
    Ocorrencia(9, toRetornoBaixado, "09-Baixa"),
    Ocorrencia(11, toRetornoTituloEmSer, "11-Título em Carteira(Em Ser)"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Confirmação do Recebimento de Instruções de Abatimento"),
    Ocorrencia(13, toRetornoAbatimentoCancelado,
               "13-Confirmação do Recebimento de Instrução de Cancelamento de Abatimento"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Confirmação do Recebimento de Instrução de Alteração de Vencimento"),
    Ocorrencia(17, toRetornoLiquidadoAposBaixaOuNaoRegistro,
               "17-Liquidação após Baixa ou Liquidação de Título não Registrado"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirmação de Recebimento de Instrução de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto,
               "20-Confirmação de Recebimento de Instrução de Sustação/Cancelamento de Protesto"),
    Ocorrencia(21, toRetornoSegundaViaInstrumentoProtesto, "21-Solicitação de Segunda Via de Instrumento de Protesto"),
    Ocorrencia(22, toRetornoSegundaViaInstrumentoProtestoCartorio,
               "22-Segunda Via de Instrumento de Protesto Emitida pelo Cartório"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Remessa a Cartório"),
    Ocorrencia(24, toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
               "24-Retirada de Cartório e Manutenção em Carteira"),
    Ocorrencia(25, toRetornoBaixaPorProtesto, "25-Protestado e Baixado"),
    Ocorrencia(26, toRetornoInstrucaoRejeitada, "26-Instrução Rejeitada"),
    Ocorrencia(27, toRetornoDadosAlterados, "27-Confirmação do Pedido de Alteração Outros Dados"),
    Ocorrencia(28, toRetornoDebitoTarifas, "28-Débito de Tarifas/Custas"),
    Ocorrencia(30, toRetornoAlteracaoDadosRejeitados, "30-Alteração de Outros Dados Rejeitada"),
    Ocorrencia(40, toRetornoAlteracaoSeuNumero, "40-Confirmação da Alteração do Número do Título Dado pelo Cedente"),
    Ocorrencia(42, toRetornoRecebimentoInstrucaoAlterarDados, "42-Confirmação da Alteração dos Dados do Sacado"),
    Ocorrencia(43, toRetornoAlterarSacadorAvalista, "43-Confirmação da Alteração dos Dados do Sacador Avalista"),
    Ocorrencia(51, toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido pelo Sacado"),
    Ocorrencia(52, toRetornoTituloDDANaoReconhecidoPagador, "52-Título DDA Não Reconhecido pelo Sacado"),
    Ocorrencia(53, toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado pela CIP"),
    Ocorrencia(98, toRetornoProtestado, "98-Instrução de Protesto Processada"),
    Ocorrencia(99, toRetornoRemessaRejeitada, "99-Remessa Rejeitada"),
};

constexpr TOcorrenciaBanco kOcorrenciasRateioASBACELinhas[] = {
    Ocorrencia(29, toRetornoOcorrenciasDoSacado, "29-Ocorrência do Sacado"),
    Ocorrencia(33, toRetornoAcertoDadosRateioCredito, "33-Confirmação da Alteração dos Dados do Rateio de Crédito"),
    Ocorrencia(34, toRetornoCancelamentoDadosRateio, "34-Confirmação do Cancelamento dos Dados do Rateio de Crédito"),
    Ocorrencia(35, toRetornoDesagendamentoDebitoAutomatico,
               "35-Confirmação do Cancelamento do Débito Automático Agendado"),
};

// Refusal motives (FEBRABAN note C047 in the banks' upper-case wording).
constexpr TMotivo kRejeicaoASBACE[] = {
    {1, "CODIGO DO BANCO INVALIDO"},
    {2, "CODIGO DO REGISTRO DETALHE INVALIDO"},
    {3, "CODIGO DE SEGMENTO INVALIDO"},
    {4, "CODIGO DE MOVIMENTO NAO PERMITIDO PARA CARTEIRA"},
    {5, "CODIGO DE MOVIMENTO INVALIDO"},
    {6, "TIPO/NUMERO DE INCRIÇÃO DO CEDENTE INVALIDO"},
    {7, "AGENCIA/CONTA/DV INVALIDO"},
    {8, "NOSSO NUMERO INVALIDO"},
    {9, "NOSSO NUMERO DUPLICADO"},
    {10, "CARTEIRA INVALIDA"},
    {11, "FORMA DE CADASTRAMENTO DO TITULO INVALIDO"},
    {12, "TIPO DE DOCUMENTO INVALIDO"},
    {13, "IDENTIFICACAO DA EMISSAO DO BLOQUETO INVALIDA"},
    {14, "IDENTIFICACAO DA DISTRIBUICAO DO BLOQUETO INVALIDA"},
    {15, "CARACTERISTICAS DA COBRANCA INCOMPATIVEIS"},
    {16, "DATA DE VENCIMENTO INVALIDA"},
    {17, "DATA DE VENCIMENTO ANTERIOR A DATA DE EMISSAO"},
    {18, "VENCIMENTO FORA DO PRAZO DE OPERACAO"},
    {19, "TITULOS A CARGO DE BANCOS CORRESPODENTES COM VENCIMENTO INFERIOR A XX DIAS"},
    {20, "VALOR DO TITULO INVALIDO"},
    {21, "ESPECIE DO TITULO INVALIDO"},
    {22, "ESPECIE NAO PERMITIDA PARA A CARTEIRA"},
    {23, "ACEITE INVALIDO"},
    {24, "DATA DA EMISSAO INVALIDA"},
    {25, "DATA DA EMISSAO POSTERIOR A DATA"},
    {26, "CODIGO DE JUROS E MORA INVALIDO"},
    {27, "VALOR/TAXA DE JUROS DE MORA INVALIDO"},
    {28, "CODIGO DO DESCONTO INVALIDO"},
    {29, "VALOR DO DESCONTO MAIOR OU IGUAL AO VALOR DO TITULO"},
    {30, "DESCONTO A CONCEDER NAO CONFERE"},
    {31, "CONCESSAO DE DESCONTO - JA EXISTE DESCONTO ANTERIOR"},
    {32, "VALOR DO IOF INVALIDO"},
    {33, "VALOR DO ABATIMENTO INVALIDO"},
    {34, "VALOR DO ABATIMENTO MAIOR OU IGUAL AO VALOR DO TITULO"},
    {35, "ABATIMENTO A CONCEDER NAO CONFERE"},
    {36, "CONCESSAO DE ABATIMENTO - JA EXISTE ABATIMENTO ANTERIOR"},
    {37, "CODIGO PARA PROTESTO INVALIDO"},
    {38, "PRAZO PARA PROTESTO INVALIDO"},
    {39, "PEDIDO DE PROTESTO NAO PERMITIDO PARA O TITULO"},
    {40, "TITULO COM ORDEM DE PROTESTO EMITIDA"},
    {41, "PEDIDO DE CANCELAMENTO/SUSTACAO PARA TITULOS SEM INSTRUCAO DE PROTESTO"},
    {42, "CODIGO PARA BAIXA/DEVOLUCAO INVALIDO"},
    {43, "PRAZO PARA BAIXA/DEVOLUCAO INVALIDO"},
    {44, "CODIGO DA MOEDA INVALIDO"},
    {45, "NOME DO SACADO NAO INFORMADO"},
    {46, "TIPO/NUMERO DE INSCRICAO DO SACADO INVALIDOS"},
    {47, "ENDERECO DO SACADO NAO INFORMADO"},
    {48, "CEP INVALIDO"},
    {49, "CEP SEM PRACA DE COBRANCA (NAO LOCALIZADO)"},
    {50, "CEP REFERENTE A UM BANCO CORRESPONDENTE"},
    {51, "CEP INCOMPATIVEL COM A UNIDADE DA FEDERACAO"},
    {52, "UNIDADE DA FEDERACAO INVALIDA"},
    {53, "TIPO/NUMERO DE INSCRICAO DO SACADOR/AVALISTA INVALIDOS"},
    {54, "SACADOR/AVALISTA NAO INFORMADO"},
    {55, "NOSSO NUMERO NO BANCO CORRESPONDENTE NAO INFORMADO"},
    {56, "CODIGO DO BANCO CORRESPONDENTE NAO INFORMADO"},
    {57, "CODIGO DA MULTA INVALIDO"},
    {58, "DATA DA MULTA INVALIDA"},
    {59, "VALOR/PERCENTUAL DA MULTA INVALIDO"},
    {60, "MOVIMENTO PARA TITULO NAO CADASTRADO"},
    {61, "ALTERACAO DA AGENCIA COBRADORA/DV INVALIDA"},
    {62, "TIPO DE IMPRESSAO INVALIDO"},
    {63, "ENTRADA TITULO JA CADASTRADO"},
    {64, "NUMERO DA LINHA INVALIDO"},
    {65, "CODIGO DO BANCO PARA DEBITO INVALIDO"},
    {66, "AGENCIA/CONTA/DV PARA DEBITO INVALIDO"},
    {67, "DADOS PARA DEBITO INCOMPATIVEL COM A IDENTIFICACAO DA EMISSAO DO BLOQUETO"},
    {68, "DEBITO AUTOMATICO AGENDADO"},
    {69, "DEBITO NAO AGENDADO - ERRO NOS DADOS DA REMESSA"},
    {70, "DEBITO NAO AGENDADO - SACADO NAO CONSTA DO CADASTRO DE AUTORIZANTE"},
    {71, "DEBITO NAO AGENDADO - CEDENTE NAO AUTORIZADO PELO SACADO"},
    {72, "DEBITO NAO AGENDADO - CEDENTE NAO PARTICIPA DA MODALIDADE DEBITO AUTOMATICO"},
    {73, "DEBITO NAO AGENDADO - CODIGO DE MOEDA DIFERENTE DE REAL (R$)"},
    {74, "DEBITO NAO AGENDADO - DATA VENCIMENTO INVALIDA"},
    {75, "DEBITO NAO AGENDADO, CONFORME SEU PEDIDO, TITULO NAO REGISTRADO"},
    {76, "DEBITO NAO AGENDADO, TIPO/NUM. INSCRICAO DO DEBITADO, INVALIDO"},
    {77, "TRANSFERENCIA PARA DESCONTO NAO PERMITIDA PARA A CARTEIRA DO TITULO"},
    {78, "DATA INFERIOR OU IGUAL AO VENCIMENTO PARA DEBITO AUTOMATICO"},
    {79, "DATA JUROS DE MORA INVALIDO"},
    {80, "DATA DO DESCONTO INVALIDA"},
    {81, "TENTATIVAS DE DEBITO ESGOTADAS - BAIXADO"},
    {82, "TENTATIVAS DE DEBITO ESGOTADAS - PENDENTE"},
    {83, "LIMITE EXCEDIDO"},
    {84, "NUMERO AUTORIZACAO INEXISTENTE"},
    {85, "TITULO COM PAGAMENTO VINCULADO"},
    {86, "SEU NÚMERO INVÁLIDO"},
    {92, "SACADO ELETRÔNICO - DDA"},
    {98, "ERRO NA FORMAÇÃO DO CARNÊ"},
};

// Liquidation (1 to 8) and write-off (9 to 15) channels.
constexpr TMotivo kLiquidacaoBaixaASBACE[] = {
    {1, "POR SALDO"},
    {2, "POR CONTA"},
    {3, "NO PROPRIO BANCO"},
    {4, "COMPENSAÇÃO ELETRONICA"},
    {5, "COMPENSAÇÃO CONVENCIONAL"},
    {6, "POR MEIO ELETRÔNICO"},
    {7, "DEPOIS DE FERIADO LOCAL"},
    {8, "EM CARTÓRIO"},
    {9, "COMANDADA BANCO"},
    {10, "COMANDADA CLIENTE ARQUIVO"},
    {11, "COMANDADA CLIENTE ONLINE"},
    {12, "DECURSO PRAZO CLIENTE"},
    {13, "DECURSO PRAZO BANCO"},
    {14, "PROTESTADO"},
    {15, "TITULO EXCLUIDO"},
};

constexpr TMotivo kTarifaASBACE[] = {
    {1, "TARIFAS DE EXTRATO DE POSIÇÃO"},
    {2, "TAFIFA DE MANUTENÇÃO DE TITULO VENCIDA"},
    {3, "TARIFA DE SUSTAÇÃO"},
    {4, "TARIFA DE PROTESTO"},
    {5, "TARIFA DE OUTRAS INSTRUÇOES"},
    {6, "TARIFA DE OUTRAS OCORRENCIAS"},
    {7, "TARIFA DE ENVIO DE DUPLICATA AO SACADO"},
    {8, "CUSTAS DE PROTESTO"},
    {9, "CUSTAS DE SUSTAÇÃO DE PROTESTO"},
    {10, "CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
    {11, "CUSTAS DE EDITAL"},
    {12, "TARIFA SOBRE DEVOLUCAO E TITULO VENCIDO"},
    {13, "TARIFA SOBRE REGISTRO COBRADO NA BAIXA"},
    {14, "TARIFA SOBRE REAPRESENTAÇÃO AUTOMATICA"},
    {15, "TARIFA SOBRE RATEIO DE CRÉDITO"},
    {16, "TARIFA SOBRE INFORMAÇÃO VIA FAX"},
    {17, "TARIFA SOBRE PRORROGAÇÃO DE VENCIMENTO"},
    {18, "TARIFA SOBRE ALTERAÇÃO DE ABATIMENTO/DESCONTO"},
    {19, "TARIFA SOBRE ARQUIVO MENSAL"},
    {20, "TARIFA EMISSÃO BOLETO EMITIDO PELO BANCO"},
};

// Header (type 0), CNAB 400 — the Banestes and Banese collection layouts.
constexpr TCampoCnab kHeader400ASBACE[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 37, '9', "Conta corrente"},
    {38, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 87, 'X', "Nome do banco"},
    {88, 94, 'X', "Brancos"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Transaction record (type 1), CNAB 400 — same layouts.
constexpr TCampoCnab kDetalhe400ASBACE[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, 'Z', "Número de inscrição da empresa"},
    {18, 28, '9', "Conta corrente"},
    {29, 37, 'X', "Brancos"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 72, 'Z', "Nosso número e dígitos"},
    {73, 73, '9', "Código da multa"},
    {74, 82, '9', "Percentual da multa"},
    {83, 88, 'X', "Brancos"},
    {89, 92, '9', "Uso do banco"},
    {93, 93, '9', "Tipo de inscrição do sacador/avalista"},
    {94, 107, '9', "Número de inscrição do sacador/avalista"},
    {108, 108, '9', "Carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 129, '9', "Zeros"},
    {130, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Identificação da emissão"},
    {148, 149, '9', "Espécie e emissão do bloqueto"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, 'X', "Instruções"},
    {161, 161, '9', "Código de mora"},
    {162, 173, '9', "Valor da mora"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "Número de inscrição do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 391, 'X', "Mensagem ou sacador/avalista"},
    {392, 394, '9', "Prazo de protesto e moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegHeader400ASBACE{"Header", 400, Marca400('0'), kHeader400ASBACE};
const TRegistroCnab kRegDetalhe400ASBACE{"Transação", 400, Marca400('1'), kDetalhe400ASBACE};

}  // namespace

constexpr TTabelaOcorrencias kTabelaOcorrenciasBanestes{
    .Cnab240 = kOcorrenciasRateioASBACELinhas,
    .Cnab400 = kOcorrenciasRateioASBACELinhas,
    .Comum = kOcorrenciasComunsASBACELinhas,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasBanese{
    .Cnab240 = kOcorrenciasRateioASBACELinhas,
    .Comum = kOcorrenciasComunsASBACELinhas,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};
const std::span<const TMotivo> kMotivosRejeicaoASBACE = kRejeicaoASBACE;
const std::span<const TMotivo> kMotivosLiquidacaoASBACE = std::span<const TMotivo>(kLiquidacaoBaixaASBACE).first(8);
const std::span<const TMotivo> kMotivosBaixaASBACE = std::span<const TMotivo>(kLiquidacaoBaixaASBACE).subspan(8);
const std::span<const TMotivo> kMotivosTarifaASBACE = kTarifaASBACE;

std::string TRUViBancoASBACE::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  fASBACE = CalcularCampoASBACE(titulo);
  return fASBACE;
}

std::string TRUViBancoASBACE::MontarASBACEAgrupado() const { return ASBACEAgrupado(fASBACE); }

std::string TRUViBancoASBACE::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  // EscreverCodigo gives the table's "02" to a type without a row: that "02" describes
  // another occurrence.
  bool listado = false;
  for (const auto& linhas : {LayoutRemessa() == c240 ? fpOcorrencias->Cnab240 : fpOcorrencias->Cnab400,
                             fpOcorrencias->Comum})
    for (const TOcorrenciaBanco& o : linhas) listado = listado || (o.Escrita == tipo && tipo != toTipoOcorrenciaNenhum);
  return listado ? TRUViBancoClass::TipoOcorrenciaToDescricao(tipo) : "";
}

std::vector<TRegistroCnab> TRUViBancoASBACE::ComRegistros400(std::span<const TRegistroCnab> registros240) {
  std::vector<TRegistroCnab> registros(registros240.begin(), registros240.end());
  registros.push_back(kRegHeader400ASBACE);
  registros.push_back(kRegDetalhe400ASBACE);
  registros.push_back(RegistrosGenericos400()[1]);
  return registros;
}

void TRUViBancoASBACE::Header400ASBACE(const std::string& conta, rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegHeader400ASBACE, {"01REMESSA01", "COBRANCA", conta, "", Cedente().NomeCedente,
                            rtl::IntToStrZero(fpNumero, 3), fpNome, "", DataCnab(Agora(), "ddmmyy"), "", "000001"})));
}

void TRUViBancoASBACE::Detalhe400ASBACE(TRUViTitulo& titulo, const TDetalhe400& d, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  std::string emissao, especie;
  switch (c.ResponEmissao) {
    case tbCliEmite:
    case tbBancoNaoReemite: emissao = "00501", especie = "01"; break;
    case tbBancoEmite:
    case tbBancoReemite: emissao = "00000", especie = "21"; break;
    default:
      // The banks' layouts have no code for a form the bank pre-prints.
      throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                        ": Cedente.ResponEmissao tbBancoPreEmite não tem código nas posições 143-149");
  }
  const rtl::TDateTime vencimento = titulo.Vencimento();
  std::string instrucoes;
  if (titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(vencimento))
    instrucoes = "P6" + DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DiasDeProtesto");
  else
    instrucoes = ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2) + ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2);
  const std::string avalista = s.SacadoAvalista.CNPJCPF.empty() ? "0"
                               : s.SacadoAvalista.Pessoa == pFisica   ? "1"
                               : s.SacadoAvalista.Pessoa == pJuridica ? "2"
                                                                      : "9";
  const std::string pessoa = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const std::string carteira = std::to_string(InteiroDef(titulo.Carteira(), 0)).substr(0, 1);
  const std::string multa = std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L));
  const std::string registro = MontarRegistro(
      kRegDetalhe400ASBACE,
      {"1", c.TipoInscricao == pFisica ? "01" : "02", Documento(c.CNPJCPF()), d.Conta, "", titulo.SeuNumero,
       d.NossoNumero8 + d.DigitoNosso, titulo.PercentualMulta > 0 ? "1" : "0", multa, "", "0000", avalista,
       Documento(s.SacadoAvalista.CNPJCPF), carteira, d.Movimento, titulo.NumeroDocumento,
       DataCnab(vencimento, "ddmmyy"), "000", Centavos(titulo.ValorDocumento()), rtl::IntToStrZero(fpNumero, 3),
       emissao, especie, titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"), instrucoes,
       d.CodigoMora, Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? "000000" : DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), pessoa,
       Documento(s.CNPJCPF), s.NomeSacado, s.Logradouro + s.Numero, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF,
       titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : "", "000", std::to_string(remessa.Count() + 1)});
  remessa.Add(rtl::UpperCase(registro));
}

void TRUViBancoASBACE::LerRetorno400ASBACE(const TLinhasRetorno& retorno, int colunaMotivos, int motivos,
                                           bool recebidoSemTarifa) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string conta = TextoTrim(header, 27, 37);
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  const std::string_view primeiro = retorno[1];
  const bool pessoaFisica = Inteiro(primeiro, 2, 3) == 1;
  const std::string documento = pessoaFisica ? Texto(primeiro, 7, 17) : Texto(primeiro, 4, 17);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno) {
    if (documento != Documento(cedente.CNPJCPF())) throw rtl::Exception("CNPJ\\CPF do arquivo inválido");
    const std::string digitos = rtl::OnlyNumber(cedente.Conta());
    if (!rtl::EndsStr(conta, digitos))
      throw rtl::Exception("Agencia\\Conta do arquivo inválido");
  }
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  cedente.TipoInscricao = pessoaFisica ? pFisica : pJuridica;
  cedente.NomeCedente = nome;
  DocumentoCedenteRetorno(documento);
  cedente.SetConta(conta);

  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    for (int k = 0; k < motivos; ++k) {
      const int coluna = colunaMotivos + 2 * k;
      std::string motivo = Texto(linha, coluna, coluna + 1);
      if (motivo == "  " || motivo.empty()) motivo = "00";
      t.MotivoRejeicaoComando.Add(motivo);
      if (motivo != "00")
        t.DescricaoMotivoRejeicaoComando.Add(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::StrToInt(motivo)));
    }
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    const std::string_view especie = Coluna(linha, 174, 175);
    if (rtl::Trim(std::string(especie)).empty()) {
      t.EspecieDoc = "99";
    } else {
      switch (Inteiro(linha, 174, 175)) {
        case 1: case 21: t.EspecieDoc = "DM"; break;
        case 2: case 22: t.EspecieDoc = "NP"; break;
        case 3: case 23: t.EspecieDoc = "NS"; break;
        case 4: case 24: t.EspecieDoc = "CS"; break;
        case 5: case 25: t.EspecieDoc = "RC"; break;
        case 10: case 30: t.EspecieDoc = "LC"; break;
        case 11: case 31: t.EspecieDoc = "DS"; break;
        default: t.EspecieDoc = "DV"; break;
      }
    }
    t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 156, 165));
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 280, 292);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    if (recebidoSemTarifa) {
      t.ValorPago = Valor(linha, 254, 266);
      t.ValorRecebido = t.ValorPago - t.ValorDespesaCobranca;
    } else {
      t.ValorRecebido = Valor(linha, 254, 266);
    }
    t.SetNossoNumero(Texto(linha, 63, 70));
    t.SetCarteira(Texto(linha, 108, 108));
    if (Inteiro(linha, 111, 116) != 0) {
      t.DataCredito = t.DataOcorrencia;
      t.DataBaixa = t.DataOcorrencia;
    }
    t.CodigoLiquidacao = Texto(linha, 83, 84);
  }
}

}  // namespace boleto
