-- The company's transport work: a road CT-e from São Paulo to Curitiba covering one
-- declaration, an ICMS guide (GNRE) owed to Paraná for that freight, and a freight-payment
-- operation (CIOT) to register. The transport tick sends the CT-e and the guide to their
-- local authorities; the CIOT duty counts its rows (the operation itself is the ERP's).
INSERT INTO cidade (codigo, sigla, nome, uf) VALUES
  (1, '3550308', 'SAO PAULO', 'SP'), (2, '4106902', 'CURITIBA', 'PR'),
  (3, '5208707', 'GOIANIA', 'GO'), (4, '3304557', 'RIO DE JANEIRO', 'RJ');
INSERT INTO bairro (codigo, nome) VALUES (1, 'CENTRO');
INSERT INTO cliente (codigo, razao, cnpj, endereco, numero, bairro, cidade) VALUES
  (10, 'REMETENTE DEMONSTRACAO LTDA', '11.222.333/0001-81', 'RUA A', '10', 1, 1),
  (20, 'DESTINATARIO DEMONSTRACAO LTDA', '11222333000181', 'RUA B', '20', 1, 2);

INSERT INTO cte_emissao (codigo, empresa, status, tentativas_envio, remetente, destinatario,
  uf_inicio, codigo_verificacao, cfop, serie, numero, modal, codigo_municipio_envio,
  nome_municipio_envio, uf_envio, codigo_municipio_inicial, nome_municipio_inicial, uf_inicial,
  codigo_municipio_final, nome_municipio_final, uf_final, valor_servico, valor_receber,
  valor_carga, produto_predominante, unidade_medida, quantidade_carga, rntrc,
  base_calculo_icms, aliquota_icms, valor_icms)
VALUES (1, 1, 'A', 0, 10, 20, 'SP', 10000001, 5353, '1', 1, 1, 3550308, 'SAO PAULO', 'SP',
  3550308, 'SAO PAULO', 'SP', 4106902, 'CURITIBA', 'PR', 500, 500, 10000, 'PECAS', 1, 120.5,
  '12345678', 500, 12, 60);
INSERT INTO cte_documentos (codigo_cte, tipo_documento, tipo_outros, descricao,
  numero_documento, data_emissao, valor)
VALUES (1, 'OUTRO', 'DECLARACAO', 'DECL', '78', NULL, 10);

INSERT INTO gnre (codigo, empresa, status, uf_favorecida, receita, doc_origem,
  tipo_identificacao_emitente, doc_emitente, ie_emitente, razao_emitente, endereco_emitente,
  municipio_emitente, uf_emitente, cep_emitente, referencia_mes, referencia_ano,
  valor_principal, valor_total, data_vencimento)
VALUES (1, 1, 'A', 'PR', '100099', '12345', 1, '12.345.678/0001-95', '110042490114',
  'LOJA DEMONSTRACAO LTDA', 'PRACA DA SE 100', '50308', 'SP', '01001-000',
  MONTH(CURRENT_DATE), YEAR(CURRENT_DATE), 150.25, 150.25, CURRENT_DATE + INTERVAL 10 DAY);

INSERT INTO ciot (codigo, empresa, status) VALUES (1, 1, 'A');
